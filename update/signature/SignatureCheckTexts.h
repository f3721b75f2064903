#pragma once
// The messages of the signature check's steps. They keep the names of the
// provider calls that each step stands for, whichever provider does the work.

#include <string>

namespace encryption::pki {

inline const std::string CONTEXT_FAILED =
    "Error during call to 'CryptAcquireContext' in 'MsCheckSignature.check'. Could not get 'MS_DEF_PROV' with type "
    "'PROV_RSA_FULL'. dwFlags is set to 'CRYPT_VERIFYCONTEXT'.";
// Followed by the blob's length in decimal and " bytes.".
inline const std::string IMPORT_FAILED =
    "Error during call to 'CryptImportKey' in MsCreateSignature.check. Could not import the public key. Public Key "
    "blob size is: ";
inline const std::string HASH_FAILED =
    "Error during call to 'CryptCreateHash' in MsCreateSignature.check. Could not create the hash object.";
inline const std::string HASH_DATA_FAILED =
    "Error during call to 'CryptHashData' in MsCreateSignature.check. Could not calculate the hash.";
inline const std::string VERIFY_FAILED =
    "Error during call to 'CryptVerifySignature' in MsCreateSignature.check. Could not verify the signature.";

}  // namespace encryption::pki
