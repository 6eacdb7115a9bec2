/*
 * Answers the INT 21h services and runs programs as nested calls. Starting one takes an
 * environment block and a program block from the arena, writes the prefix and calls the entry; an
 * EXEC made by that program goes the same way one level deeper. The segment in current_psp_ marks
 * the files and memory that the running program takes, so that its end can release them. File
 * services share one handle table, whose entries hold a host descriptor from the drive and a
 * position. Failures return as DOS error codes, and some also reach the host's listener.
 */
#include "pc/dos/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "pc/dos/errors.h"
#include "pc/dos/program_module.h"
#include "pc/pc.h"

namespace pc {
namespace {

// Conventional memory below this belongs to the vector table, the BIOS data
// area and the DOS kernel.
constexpr std::uint16_t arena_first_segment = 0x0800;
// Segments count 16-byte paragraphs: 0xA000 * 16 is 640 KB, the end of conventional memory.
constexpr std::uint16_t arena_end_segment = 0xA000;
constexpr std::uint16_t first_program_handle = 5;
constexpr std::size_t longest_string = 0xFFFF;  // a print never reads past its segment

constexpr krv_dos_result ok(std::uint32_t value = 0) {
    return {value, 0, 0};
}
// The last member is 1 for a failure and 0 for success; the first then holds the error code
// instead of the value.
constexpr krv_dos_result failed(std::uint16_t error, std::uint16_t extra = 0) {
    return {error, extra, 1};
}

// Each string ends in a NUL and an empty string ends the list. With the literal's own NUL that is
// 34 bytes, well inside the 256 of environment_paragraphs.
constexpr char environment[] = "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0\0";

}  // namespace

Dos::Dos(Pc& pc, Drive drive, ProgramDigests programs)
    : pc_(pc),
      drive_(std::move(drive)),
      programs_(std::move(programs)),
      arena_(arena_first_segment, arena_end_segment) {
    // The first five slots get no descriptor, so file() refuses them and free_handle() starts its
    // search behind them.
    files_.resize(first_program_handle);
}

std::uint8_t Dos::run(krv_program_entry_fn entry, std::string_view command_tail) {
    if (command_tail.size() > longest_command_tail)
        throw std::length_error("a command tail holds at most 126 characters");
    // The PSP's form: a count, the characters, a CR.
    char record[longest_command_tail + 2];
    // The tail " A" becomes 02 20 41 0D.
    record[0] = static_cast<char>(command_tail.size());
    command_tail.copy(record + 1, command_tail.size());
    record[1 + command_tail.size()] = platform::psp::command_tail_end;
    return start_program(entry, launcher_paragraphs, record);
}

// Both run() and exec() come through here, and the call lasts until the program has ended. 0xFF is
// also the answer when either block cannot be had, with nothing left allocated.
std::uint8_t Dos::start_program(krv_program_entry_fn entry, std::uint32_t paragraphs,
                                const char* command_tail) {
    // Kept on the host's stack, so nested programs each find their own parent again when they end.
    const std::uint16_t parent = current_psp_;
    // A program is known by the segment of its own block, which does not exist yet; owner 0 stands
    // in until both blocks are given to it below.
    const auto environment_block = arena_.allocate(environment_paragraphs, 0);
    if (environment_block.error) return 0xFF;
    const auto block = arena_.allocate(paragraphs, 0);
    if (block.error) {
        arena_.free(environment_block.segment);
        return 0xFF;
    }
    const std::uint16_t psp = block.segment;
    // Both blocks belong to the new program and go when it ends.
    arena_.give(environment_block.segment, psp);
    arena_.give(block.segment, psp);

    std::memcpy(pc_.memory().segment(environment_block.segment), environment, sizeof environment);
    std::uint8_t* prefix = pc_.memory().segment(psp);
    std::memset(prefix, 0, platform::psp::bytes);
    // Words are stored low byte first, as the x86 reads them.
    auto put_word = [prefix](std::uint16_t offset, std::uint16_t value) {
        prefix[offset] = static_cast<std::uint8_t>(value);
        prefix[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    put_word(platform::psp::int_20h, 0x20CD);  // the INT 20h instruction, CD 20
    // The first segment past the block: a PSP at 0x1000 with 0x0FFF paragraphs gives 0x1FFF.
    put_word(platform::psp::memory_end_segment, static_cast<std::uint16_t>(psp + paragraphs));
    put_word(platform::psp::parent_psp, parent);
    put_word(platform::psp::environment_segment, environment_block.segment);
    std::uint8_t* tail = prefix + platform::psp::command_tail;
    // The size is the count byte plus two, for the count itself and the CR: a count of 5 copies 7
    // bytes. The cap keeps a larger count from running past the PSP's field. Without a tail the
    // count stays 0 from the memset.
    if (command_tail != nullptr)
        std::memcpy(tail, command_tail,
                    std::min<std::size_t>(2u + static_cast<std::uint8_t>(command_tail[0]),
                                          platform::psp::command_tail_bytes));
    else
        tail[1] = platform::psp::command_tail_end;

    // This must precede the entry call, since files and memory are booked to current_psp_.
    current_psp_ = psp;
    std::uint8_t return_code = 0;
    // A program ends by returning, with code 0, or through terminate(), whose exception stops at
    // the innermost start and so leaves the parent running.
    try {
        entry(pc_.bus());
    } catch (const ProgramExit& exit) {
        return_code = exit.return_code;
    }
    // The segment may be given out again, and handles left open would then count against the next
    // program there.
    close_files_of(psp);
    arena_.free_owned_by(psp);
    current_psp_ = parent;
    return return_code;
}

// The '$' ends the text and is not printed.
void Dos::print_string(const char* text) {
    for (std::size_t i = 0; i < longest_string && text[i] != '$'; ++i) pc_.bios().teletype(text[i]);
}

// Vectors are four bytes each from address 0, so 0x21 lies at 0x84.
void Dos::set_vector(std::uint8_t number, krv_far_pointer handler) {
    pc_.memory().write32(std::uint32_t{number} * 4, handler);
}

krv_far_pointer Dos::get_vector(std::uint8_t number) {
    return pc_.memory().read32(std::uint32_t{number} * 4);
}

// Gives the lowest free slot, or the table's size when all are taken; the caller must then add a
// slot. Nothing is reserved until the caller fills it. A program may have 20 - 5 = 15 files open,
// though the numbers are shared by all programs.
std::optional<std::uint16_t> Dos::free_handle() const {
    std::size_t in_use = 0;
    for (const OpenFile& f : files_)
        if (f.fd && f.owner == current_psp_) ++in_use;
    if (in_use >= handles_per_program - first_program_handle) return std::nullopt;
    for (std::size_t h = first_program_handle; h < files_.size(); ++h)
        if (!files_[h].fd) return static_cast<std::uint16_t>(h);
    return static_cast<std::uint16_t>(files_.size());
}

// The pointer holds only until files_ grows.
Dos::OpenFile* Dos::file(std::uint16_t handle) {
    if (handle >= files_.size() || !files_[handle].fd) return nullptr;
    return &files_[handle];
}

krv_dos_result Dos::create(const char* name, std::uint16_t) {
    // The handle comes first: drive_.create() replaces an existing file with an empty one, which
    // must not happen when the call fails for want of a handle.
    const auto handle = free_handle();
    if (!handle) return failed(dos_error::too_many_open_files);
    Drive::Opened opened = drive_.create(name);
    if (opened.trouble == Drive::Trouble::host_error)
        notify(
            {DosNotice::Kind::file_not_written, Drive::canonical_name(name), opened.error_number});
    if (opened.trouble == Drive::Trouble::link || opened.trouble == Drive::Trouble::not_a_file)
        notify({DosNotice::Kind::file_in_the_way, Drive::canonical_name(name)});
    if (opened.error) return failed(opened.error);
    if (*handle == files_.size()) files_.emplace_back();
    files_[*handle] =
        OpenFile{std::move(opened.fd), current_psp_, Drive::canonical_name(name), true};
    return ok(*handle);
}

krv_dos_result Dos::open(const char* name, std::uint8_t access) {
    // 0 reads, 1 writes, 2 does both: access 0x42 gives mode 2.
    const std::uint8_t mode =
        access & 0x07;  // bits 2-0; sharing and inheritance bits do not matter here
    if (mode > 2) return failed(dos_error::invalid_access);
    const auto handle = free_handle();
    if (!handle) return failed(dos_error::too_many_open_files);
    Drive::Opened opened = drive_.open(name, mode != 0);
    if (opened.error) return failed(opened.error);
    if (*handle == files_.size()) files_.emplace_back();
    files_[*handle] =
        OpenFile{std::move(opened.fd), current_psp_, Drive::canonical_name(name), mode != 0};
    return ok(*handle);
}

krv_dos_result Dos::close(std::uint16_t handle) {
    OpenFile* f = file(handle);
    if (f == nullptr) return failed(dos_error::invalid_handle);
    // The slot stays for reuse, so the other handles keep their numbers. A private file lives on,
    // as the drive holds its descriptor too.
    f->fd.reset();
    return ok();
}

krv_dos_result Dos::read(std::uint16_t handle, void* buffer, std::uint16_t count) {
    OpenFile* f = file(handle);
    if (f == nullptr) return failed(dos_error::invalid_handle);
    std::size_t done = 0;
    while (done < count) {
        // The descriptor may be shared with other handles, so its own offset is left alone and the
        // position is passed in.
        const ssize_t n = ::pread(f->fd->get(), static_cast<char*>(buffer) + done, count - done,
                                  static_cast<off_t>(f->position + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(dos_error::access_denied);
        // At the end of the file the count comes back short: 100 bytes asked at position 100 of a
        // 150-byte file give 50, and the next read gives 0.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    f->position += done;
    return ok(static_cast<std::uint32_t>(done));
}

// A full disk is not an error in DOS: the count written comes back short.
krv_dos_result Dos::write(std::uint16_t handle, const void* buffer, std::uint16_t count) {
    OpenFile* f = file(handle);
    if (f == nullptr) return failed(dos_error::invalid_handle);
    if (!f->writable) return failed(dos_error::access_denied);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(f->fd->get(), static_cast<const char*>(buffer) + done,
                                   count - done, static_cast<off_t>(f->position + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            notify({DosNotice::Kind::file_not_written, f->name, error});
            // These mean that no room is left, and the part already written counts. Any other
            // error fails the call and leaves the position where it was.
            if (error == ENOSPC || error == EDQUOT || error == EFBIG) break;
            return failed(dos_error::access_denied);
        }
        done += static_cast<std::size_t>(n);
    }
    f->position += done;
    return ok(static_cast<std::uint32_t>(done));
}

krv_dos_result Dos::remove(const char* name) {
    if (const auto error = drive_.remove(name)) return failed(error);
    return ok();
}

krv_dos_result Dos::seek(std::uint16_t handle, std::uint8_t origin, std::int32_t offset) {
    OpenFile* f = file(handle);
    if (f == nullptr) return failed(dos_error::invalid_handle);
    if (origin > 2) return failed(dos_error::invalid_function);
    struct stat status {};
    if (origin == 2 && ::fstat(f->fd->get(), &status) != 0) return failed(dos_error::access_denied);
    const std::int64_t base = origin == 0   ? 0
                              : origin == 1 ? static_cast<std::int64_t>(f->position)
                                            : static_cast<std::int64_t>(status.st_size);
    // The sum is made in 64 bits, so it cannot wrap: -128 from the end of a 1000-byte file gives
    // 872. A place before the start is refused and the old position kept; one past the end is
    // allowed.
    const std::int64_t position = base + offset;
    if (position < 0) return failed(dos_error::access_denied);
    f->position = static_cast<std::uint64_t>(position);
    return ok(static_cast<std::uint32_t>(position));
}

krv_dos_result Dos::allocate(std::uint16_t paragraphs) {
    const auto a = arena_.allocate(paragraphs, current_psp_);
    // The largest free block goes along, so the program can ask again for less.
    if (a.error) return failed(a.error, a.largest);
    return ok(a.segment);
}

krv_dos_result Dos::free(std::uint16_t segment) {
    if (const auto error = arena_.free(segment)) return failed(error);
    return ok();
}

krv_dos_result Dos::exec(const char* name, const krv_exec_parameters* parameters) {
    const FoundProgram found = find_program(drive_, name, programs_);
    if (found.refusal) notify(*found.refusal);
    if (found.error) return failed(found.error);
    const ProgramModule& program = *found.module;
    // The image is rounded up to whole paragraphs: 1000 bytes take 63.
    const std::uint32_t paragraphs = psp_paragraphs + (program.image_bytes() + 15) / 16;
    // Checked before the start, because start_program() would report a shortage as 0xFF, which
    // reads like the child's own return code.
    if (arena_.largest_free() < paragraphs + environment_paragraphs + 2)
        return failed(dos_error::not_enough_memory);
    const char* tail =
        parameters != nullptr ? reinterpret_cast<const char*>(parameters->command_tail) : nullptr;
    child_return_code_ = start_program(program.entry(), paragraphs, tail);
    return ok();
}

void Dos::terminate(std::uint8_t return_code) {
    throw ProgramExit{return_code};
}

void Dos::close_files_of(std::uint16_t owner) {
    for (OpenFile& f : files_)
        if (f.owner == owner) f.fd.reset();
}

void Dos::notify(DosNotice notice) const {
    // The notice is taken by value so that the folder can be filled in here, by its kind.
    if (!notice_listener_) return;
    notice.folder = notice.kind == DosNotice::Kind::file_not_written ? drive_.private_folder()
                                                                     : drive_.folder();
    notice_listener_(notice);
}

}  // namespace pc
