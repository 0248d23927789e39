/*
 * Draws twelve characters independently from an alphabet without look-alikes.
 */
#include "server/rules/readable_password.h"

#include <sodium.h>

#include <stdexcept>

namespace server {

std::string readablePassword() {
    static constexpr char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    std::string password;
    // The - 1 leaves out the literal's closing null; randombytes_uniform picks without modulo
    // bias.
    for (int i = 0; i < 12; ++i) password += alphabet[randombytes_uniform(sizeof alphabet - 1)];
    return password;
}

}  // namespace server
