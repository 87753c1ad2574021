#ifndef TAVRIN_LOCAL_AI_FILE_SHA256_H_
#define TAVRIN_LOCAL_AI_FILE_SHA256_H_

#include <string>
#include <string_view>

// SHA-256 of the whole file as 64 lowercase hexadecimal characters; empty
// when the file cannot be opened or read, or hashing fails.
std::string FileSha256Hex(const std::wstring& path);

// True only when the file's digest equals `expected` exactly (no case
// folding). A file that cannot be read never matches, not even the digest of
// an empty file.
bool VerifyFileSha256(const std::wstring& path, std::string_view expected);

#endif  // TAVRIN_LOCAL_AI_FILE_SHA256_H_
