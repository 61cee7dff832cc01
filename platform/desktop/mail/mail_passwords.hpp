// The password of the mail login, kept in the desktop's Secret Service (the
// user's keyring) under the server and the login name, never in the
// preferences file. A password that an older setup left in the file is moved
// to the keyring.
#pragma once

#include <optional>
#include <string>

namespace vigil::desktop::mail {

// Whose password: the server as configured (smtp://host:port) and the login name.
struct MailAccount {
  std::string server;
  std::string username;
};

// The password stored for the account; nothing, with error empty, when none
// is, and nothing, with error saying why, when the Secret Service cannot be
// asked (no library, no session bus, no service running, a locked keyring).
std::optional<std::string> LookUpMailPassword(const MailAccount &account, std::string *error);

// Stores the password for the account in the default keyring, replacing the
// one it had. False, with error saying why, when it could not.
bool StoreMailPassword(const MailAccount &account, const std::string &password, std::string *error);

// Removes the account's password, if one is stored. False, with error saying
// why, when the Secret Service cannot be asked.
bool ForgetMailPassword(const MailAccount &account, std::string *error);

// What moving a password out of the preferences file did.
enum class PasswordMove {
  kNothingToMove,  // the file holds no password
  kMoved,          // it is in the keyring now, and the file was rewritten without it
  kFailed,         // it stays in the file; error says why
};

// Moves the password of [mail] in the preferences file at path into the
// Secret Service, for the server and login name the file names, then rewrites
// the file without it. When the keyring refuses, the file is left as it was.
PasswordMove MovePasswordFromPreferences(const std::string &path, std::string *error);

}  // namespace vigil::desktop::mail
