/*
 * Keeps mail login passwords in the Secret Service through libsecret, loaded by Secret(), and
 * finds each one again by its server and username attributes. Every function clears error first,
 * so an empty error after a call means no failure; it returns failure with error set when the
 * library is missing or the service reports an error. MovePasswordFromPreferences moves a password
 * written in the preferences file into the keyring and removes it from the file only after the
 * keyring has stored it.
 */
#include "platform/desktop/mail/mail_passwords.hpp"

#include "platform/desktop/mail/secret_library.hpp"
#include "platform/desktop/localized_strings.hpp"
#include "platform/desktop/preferences.hpp"


namespace vigil::desktop::mail {
namespace {

// The keyring's items of this program, found again by these attributes.
const SecretSchema kMailLogin = {
    "io.github.vigil.Vigil.MailLogin",
    SECRET_SCHEMA_NONE,
    {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// Takes a GLib error's message into error and frees it.
bool Failed(const SecretLibrary &secret, GError *failure, std::string *error) {
  // Without a GError the call succeeded, and error stays empty.
  if (failure == nullptr) return false;
  *error = FormatWithString(LocalizedString("the Secret Service answered: %s"), failure->message);
  secret.error_free(failure);
  return true;
}

}  // namespace

std::optional<std::string> LookUpMailPassword(const MailAccount &account, std::string *error) {
  error->clear();
  const SecretLibrary *secret = Secret(error);
  if (secret == nullptr) return std::nullopt;
  GError *failure = nullptr;
  gchar *found = secret->password_lookup_sync(&kMailLogin, nullptr, &failure, "server", account.server.c_str(),
                                              "username", account.username.c_str(), nullptr);
  if (Failed(*secret, failure, error)) return std::nullopt;
  // A missing password also gives nullopt, but with error still empty, which is how a caller tells
  // not found from failed.
  if (found == nullptr) return std::nullopt;
  std::string password = found;
  secret->password_free(found);  // wipes the copy the library made
  return password;
}

bool StoreMailPassword(const MailAccount &account, const std::string &password, std::string *error) {
  error->clear();
  const SecretLibrary *secret = Secret(error);
  if (secret == nullptr) return false;
  // The label is what keyring managers show for the item; lookups do not use it.
  const std::string label = "Vigil mail login " + account.username + " at " + account.server;
  GError *failure = nullptr;
  const gboolean stored =
      secret->password_store_sync(&kMailLogin, SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                                  &failure, "server", account.server.c_str(), "username",
                                  account.username.c_str(), nullptr);
  if (Failed(*secret, failure, error)) return false;
  // A store can fail without a GError, so error is filled here to keep the rule that failure comes
  // with a reason.
  if (!stored) *error = LocalizedString("the Secret Service did not store the password");
  return stored;
}

bool ForgetMailPassword(const MailAccount &account, std::string *error) {
  error->clear();
  const SecretLibrary *secret = Secret(error);
  if (secret == nullptr) return false;
  GError *failure = nullptr;
  secret->password_clear_sync(&kMailLogin, nullptr, &failure, "server", account.server.c_str(), "username",
                              account.username.c_str(), nullptr);
  // The result of the clear call is not checked, so forgetting a password that was never stored
  // still counts as success.
  return !Failed(*secret, failure, error);
}

PasswordMove MovePasswordFromPreferences(const std::string &path, std::string *error) {
  error->clear();
  Preferences preferences(path);
  const std::string password = preferences.get("mail", "password").value_or("");
  // An empty password counts as none, so nothing is stored.
  if (password.empty()) return PasswordMove::kNothingToMove;
  const MailAccount account{preferences.get("mail", "server").value_or(""),
                            preferences.get("mail", "username").value_or("")};
  if (!StoreMailPassword(account, password, error)) return PasswordMove::kFailed;
  // The file entry is removed only after the keyring holds the password; if saving fails, the
  // password is in the keyring and is still in the file.
  preferences.remove("mail", "password");
  if (!preferences.save(error)) return PasswordMove::kFailed;
  return PasswordMove::kMoved;
}

}  // namespace vigil::desktop::mail
