#include "host/outputs/mp4_h264_level.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/dos/unique_fd.h"

namespace host {
namespace {

std::uint64_t big_endian(const std::uint8_t* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

bool read_all(int fd, std::uint8_t* bytes, std::size_t count, off_t at) {
    for (std::size_t done = 0; done < count;) {
        const ssize_t n = ::pread(fd, bytes + done, count - done, at + static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool write_all(int fd, const std::uint8_t* bytes, std::size_t count, off_t at) {
    for (std::size_t done = 0; done < count;) {
        const ssize_t n = ::pwrite(fd, bytes + done, count - done, at + static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Where a box's children begin within its content, for the boxes on the way
// from the movie to the video's sample description; -1 for any other box.
int children_offset(std::string_view type) {
    if (type == "moov" || type == "trak" || type == "mdia" || type == "minf" || type == "stbl")
        return 0;
    if (type == "stsd") return 8;   // version, flags and the entry count
    if (type == "avc1") return 78;  // the visual sample entry's fields
    return -1;
}

// Sets the level in every avcC box among the boxes in [begin, end) of `box`
// and below; counts the boxes set.
int set_level(std::vector<std::uint8_t>& box, std::size_t begin, std::size_t end, int level_idc) {
    int set = 0;
    while (begin + 8 <= end) {
        const std::uint64_t size = big_endian(&box[begin], 4);
        if (size < 8 || size > end - begin) break;
        const std::string_view type(reinterpret_cast<const char*>(&box[begin + 4]), 4);
        const std::size_t content = begin + 8, content_end = begin + size;
        if (type == "avcC" && content + 6 <= content_end) {
            box[content + 3] = static_cast<std::uint8_t>(level_idc);
            std::size_t at = content + 6;
            for (int sets = box[content + 5] & 0x1f; sets > 0 && at + 2 <= content_end; --sets) {
                const std::size_t length = big_endian(&box[at], 2);
                // The NAL unit's header, profile_idc, the constraint flags, level_idc.
                if (length >= 4 && at + 2 + length <= content_end)
                    box[at + 2 + 3] = static_cast<std::uint8_t>(level_idc);
                at += 2 + length;
            }
            ++set;
        } else if (const int offset = children_offset(type);
                   offset >= 0 && content + static_cast<std::size_t>(offset) <= content_end) {
            set +=
                set_level(box, content + static_cast<std::size_t>(offset), content_end, level_idc);
        }
        begin = content_end;
    }
    return set;
}

}  // namespace

bool declare_h264_level(const std::string& file, int level_idc) {
    const pc::UniqueFd fd(::open(file.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd) return false;
    // The movie box, among the top-level boxes.
    off_t at = 0;
    for (std::array<std::uint8_t, 16> head{}; read_all(fd.get(), head.data(), 8, at);) {
        std::uint64_t size = big_endian(head.data(), 4), header = 8;
        if (size == 1) {
            if (!read_all(fd.get(), head.data() + 8, 8, at + 8)) return false;
            size = big_endian(head.data() + 8, 8);
            header = 16;
        }
        if (size < header) return false;
        if (std::string_view(reinterpret_cast<const char*>(head.data()) + 4, 4) == "moov") {
            std::vector<std::uint8_t> movie(size);
            if (!read_all(fd.get(), movie.data(), movie.size(), at)) return false;
            return set_level(movie, header, movie.size(), level_idc) > 0 &&
                   write_all(fd.get(), movie.data(), movie.size(), at);
        }
        at += static_cast<off_t>(size);
    }
    return false;
}

}  // namespace host
