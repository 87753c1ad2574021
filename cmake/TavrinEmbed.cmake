# Turns a text file of the source tree into a C++ header that holds its bytes
# as `inline constexpr std::string_view NAME`. The header is written at
# configure time to INTO/HEADER (HEADER is the path code includes) and written
# again whenever the file changes.
function(tavrin_embed_text)
  cmake_parse_arguments(ARG "" "SOURCE;INTO;HEADER;NAME" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_SOURCE})
  file(READ ${ARG_SOURCE} text)
  # The text goes into a raw string literal, which ends at the first
  # `)tavrin_embedded"`: a file that holds it would close the literal early and
  # turn the rest of the file into C++.
  set(delimiter tavrin_embedded)
  string(FIND "${text}" ")${delimiter}\"" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${ARG_SOURCE} holds \")${delimiter}\"\" and cannot be embedded")
  endif()
  string(MAKE_C_IDENTIFIER "TAVRIN_${ARG_HEADER}_" guard)
  string(TOUPPER ${guard} guard)
  set(TAVRIN_EMBED_GUARD ${guard})
  file(RELATIVE_PATH TAVRIN_EMBED_SOURCE ${CMAKE_SOURCE_DIR} ${ARG_SOURCE})
  set(TAVRIN_EMBED_NAME ${ARG_NAME})
  set(TAVRIN_EMBED_DELIMITER ${delimiter})
  set(TAVRIN_EMBED_TEXT "${text}")
  configure_file(${CMAKE_SOURCE_DIR}/cmake/embedded_text.h.in ${ARG_INTO}/${ARG_HEADER} @ONLY)
endfunction()
