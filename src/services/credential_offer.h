#ifndef TAVRIN_SERVICES_CREDENTIAL_OFFER_H_
#define TAVRIN_SERVICES_CREDENTIAL_OFFER_H_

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
};

#endif  // TAVRIN_SERVICES_CREDENTIAL_OFFER_H_
