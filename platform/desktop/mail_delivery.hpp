// The mail service: hands a plain-text message to one recipient.
#pragma once

#include <string>

namespace vigil::desktop {

class MailDelivery {
 public:
  virtual ~MailDelivery() = default;
  // True when the message was accepted for delivery.
  virtual bool deliverMessage(const std::string &body, const std::string &subject,
                              const std::string &to) = 0;
  // Why the latest delivery failed, when the service can tell; else empty.
  virtual std::string lastFailure() const { return {}; }
};

}  // namespace vigil::desktop
