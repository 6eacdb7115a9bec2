// The launcher's texts, "$"-terminated for the DOS print service.
#pragma once

extern const char banner_message[];
extern const char port_question_message[];
extern const char* const port_echo_messages[6];
extern const char closing_message[];
