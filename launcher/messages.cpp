/*
 * Holds the fixed texts that the launcher prints between its questions.
 */
#include "launcher/messages.h"

// Line breaks are LF then CR.
const char banner_message[] =
    "\n\rKORVAN of OMB Presents an 80K Intro called <<<Late Again>>>\n\r\n\r"
    "Have ya got a GUS? [Y/N]: $";
// The leading Y shows the answer just given, as the keyboard handler echoes nothing.
const char port_question_message[] = "Y\n\rWhat port are we talking here? 210h-260h [1-6]: $";
// Indexed by the key minus one: key 3 picks 230h.
const char* const port_echo_messages[6] = {"210h$", "220h$", "230h$", "240h$", "250h$", "260h$"};
const char closing_message[] =
    "OMB 1994 - <<<Late Again>>> - our entry for the Overdue Party '94\n\r\n\r"
    "Party Release... Final Release... Only Release!$";
