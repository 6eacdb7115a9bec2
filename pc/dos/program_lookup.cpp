/*
 * Turns a DOS name into a runnable module or a refusal with a DOS error. Built-in programs are
 * answered at once. A drive file is read into memory, compared with the digest listed for its
 * name, copied into a sealed memory file and loaded from there, so digest and module come from the
 * same bytes.
 */
#include "pc/dos/program_lookup.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "pc/dos/errors.h"

namespace pc {
namespace {

// Far more than a program of this PC can be; a bigger file is not one.
constexpr std::size_t largest_program_bytes = 64u << 20;

FoundProgram refused(std::uint16_t error, DosNotice::Kind kind, std::string_view name,
                     int error_number = 0) {
    return {nullptr, error, DosNotice{kind, Drive::canonical_name(name), error_number}};
}

// The whole file, or nothing when it cannot be read or is too big.
std::optional<std::vector<std::uint8_t>> read_all(int fd) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return bytes;
        bytes.insert(bytes.end(), buffer, buffer + n);
        // An oversized file yields an empty vector rather than nullopt, so find_program() reports
        // it as unknown, not as unreadable.
        if (bytes.size() > largest_program_bytes) return std::vector<std::uint8_t>{};
    }
}

// A sealed in-memory copy: nothing can change it between the check and the load.
UniqueFd sealed_copy(const std::vector<std::uint8_t>& bytes) {
#ifdef __EMSCRIPTEN__
    // WebAssembly loads no native modules: its programs are all built in.
    (void)bytes;
    // find_program() passes errno on in its notice, so this failure has to set one itself.
    errno = ENOSYS;
    return UniqueFd();
#else
    // Without MFD_ALLOW_SEALING the kernel would refuse the seals added below. They come after the
    // last write because F_SEAL_WRITE forbids further ones.
    UniqueFd fd(::memfd_create("program", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!fd) return fd;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n <= 0) return UniqueFd();
        done += static_cast<std::size_t>(n);
    }
    ::fcntl(fd.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return fd;
#endif
}

}  // namespace

FoundProgram find_program(Drive& drive, std::string_view name, const ProgramDigests& digests) {
    using Kind = DosNotice::Kind;
    // Taken without a digest check, as there is no file to compare.
    if (const BuiltInProgram* built_in = drive.built_in_program(name))
        return {std::make_unique<ProgramModule>(*built_in), 0, std::nullopt};
    Drive::Opened opened = drive.open(name, false);
    // Every trouble except none returns, so opened.fd is set after the switch. A malformed name
    // gives the DOS error without a notice to the host.
    switch (opened.trouble) {
        case Drive::Trouble::none:
            break;
        case Drive::Trouble::bad_name:
            return {nullptr, opened.error, std::nullopt};
        case Drive::Trouble::missing:
            return refused(opened.error, Kind::program_missing, name);
        case Drive::Trouble::link:
            return refused(opened.error, Kind::program_is_link, name);
        case Drive::Trouble::not_a_file:
            return refused(opened.error, Kind::program_not_a_file, name);
        case Drive::Trouble::host_error:
            return refused(opened.error, Kind::program_unreadable, name, opened.error_number);
    }
    const auto bytes = read_all(opened.fd->get());
    if (!bytes) return refused(dos_error::access_denied, Kind::program_unreadable, name, errno);
    const auto wanted = digests.find(Drive::canonical_name(name));
    // The test for an unlisted name must come first, since wanted->second is not valid without an
    // entry.
    if (wanted == digests.end() || bytes->empty() || sha256(*bytes) != wanted->second)
        return refused(dos_error::invalid_format, Kind::program_unknown, name);
    // The descriptor is needed only while the module loads; the mapping outlives it, so it may
    // close on return.
    const UniqueFd copy = sealed_copy(*bytes);
    if (!copy) return refused(dos_error::invalid_format, Kind::program_unreadable, name, errno);
    auto module = std::make_unique<ProgramModule>(copy.get());
    if (!module->loaded())
        return refused(dos_error::invalid_format, Kind::program_not_loadable, name);
    return {std::move(module), 0, std::nullopt};
}

}  // namespace pc
