#ifndef TAVRIN_SERVICES_CREDENTIAL_OFFER_H_
#define TAVRIN_SERVICES_CREDENTIAL_OFFER_H_

#include <string>

// A password that a page offered for saving, kept under "credential-" and a
// counter until the user answers or it expires. The password is wiped before
// the offer is released.
struct CredentialOffer {
  std::string tabId;
  std::string origin;
  std::string username;
  std::string password;
};

#endif  // TAVRIN_SERVICES_CREDENTIAL_OFFER_H_
