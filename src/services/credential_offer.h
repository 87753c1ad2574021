#ifndef TAVRIN_SERVICES_CREDENTIAL_OFFER_H_
#define TAVRIN_SERVICES_CREDENTIAL_OFFER_H_

#include <cstdint>
#include <string>

#include "common/secret_string.h"

// A password that a page offered for saving, kept under "credential-" and a
// counter until the user answers or it expires. The password wipes itself
// when it is released.
struct CredentialOffer {
  std::string tabId;
  std::string origin;  // normalised
  std::string username;
  SecretString password;
  // The vault already holds the offered password. Such an offer keeps no
  // password and is never shown or saved; it only waits out its minute like
  // any other, so that the page cannot tell the two apart.
  bool alreadySaved = false;
  // Which arming of its minute is current: an offer that takes the shown
  // offer's place starts the minute again, and the earlier arming's expiry
  // must then leave it alone.
  uint64_t arming = 0;
};

#endif  // TAVRIN_SERVICES_CREDENTIAL_OFFER_H_
