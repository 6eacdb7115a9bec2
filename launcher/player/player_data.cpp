/*
 * Defines the single state record that loader, replay and effects share.
 */
#include "launcher/player/player_data.h"

PlayerData player = {};
