// The DOS kernel: INT 21h services over the drive, the memory arena, the
// file handles and the running programs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/dos_notice.h"
#include "pc/dos/drive.h"
#include "pc/dos/memory_arena.h"
#include "pc/dos/program_lookup.h"
#include "platform/bus.h"
#include "platform/dos_psp.h"

namespace pc {

class Pc;

// Thrown by INT 21h AH=4Ch to end the running program; caught where it was started.
struct ProgramExit {
    std::uint8_t return_code;
};

class Dos {
  public:
    static constexpr std::uint16_t launcher_paragraphs = 0x0FFF;
    static constexpr std::uint16_t environment_paragraphs = 0x0010;
    static constexpr std::uint16_t psp_paragraphs = platform::psp::bytes / 16;
    static constexpr std::size_t handles_per_program = 20;

    Dos(Pc& pc, Drive drive, ProgramDigests programs);

    // The longest command tail a PSP holds, before its closing CR.
    static constexpr std::size_t longest_command_tail = platform::psp::command_tail_bytes - 2;

    // Starts the program that the user runs (the launcher), as COMMAND.COM
    // would, with what the user typed after its name as its command tail
    // (at most longest_command_tail characters); returns its return code.
    std::uint8_t run(krv_program_entry_fn entry, std::string_view command_tail = {});

    void print_string(const char* text);
    void set_vector(std::uint8_t number, krv_far_pointer handler);
    krv_far_pointer get_vector(std::uint8_t number);
    krv_dos_result create(const char* name, std::uint16_t attributes);
    krv_dos_result open(const char* name, std::uint8_t access);
    krv_dos_result close(std::uint16_t handle);
    krv_dos_result read(std::uint16_t handle, void* buffer, std::uint16_t count);
    krv_dos_result write(std::uint16_t handle, const void* buffer, std::uint16_t count);
    krv_dos_result remove(const char* name);
    krv_dos_result seek(std::uint16_t handle, std::uint8_t origin, std::int32_t offset);
    krv_dos_result allocate(std::uint16_t paragraphs);
    krv_dos_result free(std::uint16_t segment);
    krv_dos_result exec(const char* name, const krv_exec_parameters* parameters);
    [[noreturn]] void terminate(std::uint8_t return_code);
    std::uint16_t psp_segment() const { return current_psp_; }

    // The return code of the last child program (INT 21h AH=4Dh).
    std::optional<std::uint8_t> child_return_code() const { return child_return_code_; }

    // Told about programs EXEC refused and files that could not be written.
    void set_notice_listener(std::function<void(const DosNotice&)> listener) {
        notice_listener_ = std::move(listener);
    }

    Drive& drive() { return drive_; }

  private:
    struct OpenFile {
        SharedFd fd;
        std::uint16_t owner = 0;
        std::string name;
        bool writable = false;
        std::uint64_t position = 0;  // the handle's own, whoever shares the file
    };
    std::uint8_t start_program(krv_program_entry_fn entry, std::uint32_t image_paragraphs,
                               const char* name);
    OpenFile* file(std::uint16_t handle);
    std::optional<std::uint16_t> free_handle() const;
    void close_files_of(std::uint16_t owner);
    void notify(DosNotice notice) const;

    Pc& pc_;
    Drive drive_;
    ProgramDigests programs_;
    MemoryArena arena_;
    std::vector<OpenFile> files_;  // index = handle; 0..4 are the standard devices
    std::function<void(const DosNotice&)> notice_listener_;
    std::uint16_t current_psp_ = 0;
    std::optional<std::uint8_t> child_return_code_;
};

}  // namespace pc
