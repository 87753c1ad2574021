# Turns a text file of the source tree into a C++ header that holds its bytes
# as `inline constexpr std::string_view NAME`. The header is written at
# configure time to INTO/HEADER (HEADER is the path code includes) and written
# again whenever the file changes.
function(tavrin_embed_text)
  cmake_parse_arguments(ARG "" "SOURCE;INTO;HEADER;NAME" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_SOURCE})
  # Every byte is written as a \x escape: a raw string literal would lose
  # carriage returns and could be closed early by the text itself.
  file(READ ${ARG_SOURCE} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR TAVRIN_EMBED_SIZE "${hex_length} / 2")
  string(REGEX REPLACE "(..)" "\\\\x\\1" TAVRIN_EMBED_BYTES "${hex}")
  string(MAKE_C_IDENTIFIER "TAVRIN_${ARG_HEADER}_" guard)
  string(TOUPPER ${guard} TAVRIN_EMBED_GUARD)
  file(RELATIVE_PATH TAVRIN_EMBED_SOURCE ${CMAKE_SOURCE_DIR} ${ARG_SOURCE})
  set(TAVRIN_EMBED_NAME ${ARG_NAME})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/embedded_text.h.in ${ARG_INTO}/${ARG_HEADER} @ONLY)
endfunction()
