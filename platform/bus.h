// The bus: the one interface between a program and the virtual PC.
//
// A table of plain C entry points, so that a program built as a separate
// module (the show) can be handed it at its entry. Every port access costs one
// bus cycle; interrupts are delivered at port accesses and at `pause`.
#pragma once

#include <stdint.h>

extern "C" {

// A real-mode far pointer: segment in the high word, offset in the low word.
typedef uint32_t krv_far_pointer;

typedef void (*krv_handler)(void);

// What an INT 21h call leaves in the registers that matter to its caller.
struct krv_dos_result {
    uint32_t value;  // AX (DX:AX for a seek); the error code when carry is set
    uint16_t extra;  // BX: largest free block after a failed allocation
    uint8_t carry;
};

// INT 21h AX=4B00h parameter block, in the DOS order. A program's data are its
// own static data rather than bytes of conventional memory, so the command
// tail is a plain pointer; the FCBs lie in the PSP and keep their far pointers.
struct krv_exec_parameters {
    uint16_t environment_segment;
    const uint8_t* command_tail;
    krv_far_pointer first_fcb;
    krv_far_pointer second_fcb;
};

// Every entry point of the bus, once. Each entry is
//   X(return type, name, (parameters after the pc), (the same as arguments))
// and X_NORETURN marks the one that never returns. The table below, the
// programs' functions (platform.h), the PC's table and the tests' fake bus
// are all made from this list.
#define KRV_BUS_ENTRIES(X, X_NORETURN)                                                             \
    /* Port I/O. A 16-bit access reaches port and port + 1 in one bus cycle. */                    \
    X(uint8_t, in8, (uint16_t port), (port))                                                       \
    X(uint16_t, in16, (uint16_t port), (port))                                                     \
    X(void, out8, (uint16_t port, uint8_t value), (port, value))                                   \
    X(void, out16, (uint16_t port, uint16_t value), (port, value))                                 \
    /* Reads an 8-bit port until its bits under `mask` equal `wanted`; returns that read. */       \
    /* Exactly `while ((in8(port) & mask) != wanted) {}`, one bus cycle per read. */               \
    X(uint8_t, poll8, (uint16_t port, uint8_t mask, uint8_t wanted), (port, mask, wanted))         \
                                                                                                   \
    /* Video memory at segment A000h, through the VGA's CPU window. Fill and copy behave */        \
    /* as `rep stosb` and `rep movsb` would, one byte at a time. */                                \
    X(uint8_t, video_read8, (uint16_t offset), (offset))                                           \
    X(void, video_write8, (uint16_t offset, uint8_t value), (offset, value))                       \
    X(void, video_write16, (uint16_t offset, uint16_t value), (offset, value))                     \
    X(void, video_write32, (uint16_t offset, uint32_t value), (offset, value))                     \
    X(void, video_fill, (uint16_t offset, uint8_t value, uint32_t count), (offset, value, count))  \
    X(void, video_copy_in, (uint16_t offset, const uint8_t* source, uint32_t count),               \
      (offset, source, count))                                                                     \
                                                                                                   \
    /* The text buffer at segment B800h. */                                                        \
    X(uint8_t, text_read8, (uint16_t offset), (offset))                                            \
    X(void, text_write8, (uint16_t offset, uint8_t value), (offset, value))                        \
                                                                                                   \
    /* Conventional memory: the first byte of a segment; 64 KB past it are valid. */               \
    X(uint8_t*, memory, (uint16_t segment), (segment))                                             \
                                                                                                   \
    /* Code addresses. A handler gets a far pointer that can go into the vector table; */          \
    /* `call_far` runs the handler at a far pointer as `pushf; call far`. */                       \
    X(krv_far_pointer, code_address, (krv_handler handler), (handler))                             \
    X(void, call_far, (krv_far_pointer target), (target))                                          \
                                                                                                   \
    /* CPU interrupt flag, and the pause that a polling loop makes. */                             \
    X(void, disable_interrupts, (), ())                                                            \
    X(void, enable_interrupts, (), ())                                                             \
    X(void, pause, (), ())                                                                         \
                                                                                                   \
    /* DOS, INT 21h, by function; a printed string ends at '$'. */                                 \
    /* AH=09h */ X(void, dos_print_string, (const char* text), (text))                             \
    /* AH=25h */ X(void, dos_set_vector, (uint8_t number, krv_far_pointer handler),                \
                   (number, handler))                                                              \
    /* AH=35h */ X(krv_far_pointer, dos_get_vector, (uint8_t number), (number))                    \
    /* AH=3Ch */ X(krv_dos_result, dos_create, (const char* name, uint16_t attributes),            \
                   (name, attributes))                                                             \
    /* AH=3Dh */ X(krv_dos_result, dos_open, (const char* name, uint8_t access), (name, access))   \
    /* AH=3Eh */ X(krv_dos_result, dos_close, (uint16_t handle), (handle))                         \
    /* AH=3Fh */ X(krv_dos_result, dos_read, (uint16_t handle, void* buffer, uint16_t count),      \
                   (handle, buffer, count))                                                        \
    /* AH=40h */ X(krv_dos_result, dos_write,                                                      \
                   (uint16_t handle, const void* buffer, uint16_t count), (handle, buffer, count)) \
    /* AH=41h */ X(krv_dos_result, dos_delete, (const char* name), (name))                         \
    /* AH=42h */ X(krv_dos_result, dos_seek, (uint16_t handle, uint8_t origin, int32_t offset),    \
                   (handle, origin, offset))                                                       \
    /* AH=48h */ X(krv_dos_result, dos_allocate, (uint16_t paragraphs), (paragraphs))              \
    /* AH=49h */ X(krv_dos_result, dos_free, (uint16_t segment), (segment))                        \
    /* AH=4Bh */ X(krv_dos_result, dos_exec,                                                       \
                   (const char* name, const krv_exec_parameters* parameters), (name, parameters))  \
    /* AH=4Ch */ X_NORETURN(void, dos_terminate, (uint8_t return_code), (return_code))             \
    /* AH=62h */ X(uint16_t, dos_psp_segment, (), ())                                              \
                                                                                                   \
    /* BIOS video, INT 10h AH=00h. */                                                              \
    X(void, bios_set_mode, (uint8_t mode), (mode))

// A parameter list with the PC's pointer in front: KRV_BUS_PARAMETERS (uint16_t port).
#define KRV_BUS_PARAMETERS(...) (void* pc __VA_OPT__(, ) __VA_ARGS__)

struct krv_bus {
    void* pc;
#define KRV_BUS_FIELD(type, name, parameters, arguments) type(*name) KRV_BUS_PARAMETERS parameters;
    KRV_BUS_ENTRIES(KRV_BUS_FIELD, KRV_BUS_FIELD)
#undef KRV_BUS_FIELD
};

// A loadable program module exports these two symbols.
#define KRV_PROGRAM_ENTRY "krv_program_entry"
#define KRV_PROGRAM_IMAGE_BYTES "krv_program_image_bytes"
typedef void (*krv_program_entry_fn)(const struct krv_bus* bus);
}
