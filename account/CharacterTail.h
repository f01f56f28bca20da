#pragma once

#include <memory>
#include <string>

#include "engine/runtime/Routine.h"

// The end of every sign-in, in the login scene and in the lobby: the character list is copied
// into the user record, then its first character is made current, or a new one of the given sex
// is made and made current when the list is empty. *done is set once a character is current;
// it stays false when a request failed or the user was signed out meanwhile.
engine::Routine TakeFirstCharacter(std::shared_ptr<bool> done);
// Makes a new character and makes it current.
engine::Routine MakeCharacter(std::string sex, std::shared_ptr<bool> done);
