/*
 * Starts a skill with an empty name and its numbers zero.
 */
#include "core/skill.h"
#include <cstring>

CSkill::CSkill() : mastery(0), usable(0), configByte(0) { std::memset(name, 0, sizeof name); }
