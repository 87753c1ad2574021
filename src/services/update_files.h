#ifndef TAVRIN_SERVICES_UPDATE_FILES_H_
#define TAVRIN_SERVICES_UPDATE_FILES_H_

#include <filesystem>

// The updater's files in the updates folder: staging files "TUP<hex>.tmp"
// and the installers "TUP<hex>.exe" made from them.

// A name of that form: the extension ".tmp" or ".exe" in any case, the stem
// "TUP" in that case followed by at least one hexadecimal digit and nothing
// else.
bool IsStaleUpdateFile(const std::filesystem::path& path);

// Deletes the regular files of |folder| (not below it) whose names are the
// updater's and that were last written before |cutoff|. Entries that cannot
// be read, and failed deletions, are skipped.
void RemoveStaleUpdateFiles(const std::filesystem::path& folder,
                            std::filesystem::file_time_type cutoff);

// At start-up: removes what earlier runs left in the updates folder more
// than an hour ago.
void CleanStaleUpdateFiles();

#endif  // TAVRIN_SERVICES_UPDATE_FILES_H_
