// The temporary files that saves write beside the file they replace. A save
// that is interrupted (the process killed, the machine stopped) leaves its
// temporary file behind, holding the new contents; such files are named so that
// a later save in the same folder can recognise and remove them.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace vigil {

// ".NAME~vigil-save-XXXXXXXX": hidden, beside NAME (cut to 200 bytes so that the
// whole stays within the usual 255-byte limit), with 8 random letters and digits.
std::string SaveTemporaryName(std::string_view fileName, std::string_view randomPart);
inline constexpr std::size_t kSaveTemporaryRandomLength = 8;

// Whether a name has the form SaveTemporaryName gives.
bool IsSaveTemporaryName(std::string_view name);

// Removes the save temporaries in a folder that are left over: regular files of
// the current user, last written longer ago than maxAge, that no save holds
// open (a save keeps a lock on its temporary file while it writes). Failures
// are ignored: the save itself does not depend on this.
void RemoveStaleSaveTemporaries(const std::filesystem::path& folder,
                                std::chrono::seconds maxAge = std::chrono::hours(1));

}  // namespace vigil
