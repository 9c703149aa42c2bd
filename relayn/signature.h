#pragma once

#include <QByteArray>
#include <QString>

// Detached signatures in the signing tool's default format: an Ed25519 signature over the
// file's BLAKE2b-512 hash, made by the key whose id it names, and a second ("global") signature
// over that signature and the trusted comment.
namespace Signature {

// Checks that signatureFile signs data with publicKey (the base64 line of a public key file) and
// returns the trusted comment. Throws Error saying what does not hold.
QString verify(const QByteArray &data, const QByteArray &signatureFile, const QByteArray &publicKey);

} // namespace Signature
