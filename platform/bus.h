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

struct krv_bus {
    void* pc;

    // Port I/O. A 16-bit access reaches port and port + 1 in one bus cycle.
    uint8_t (*in8)(void* pc, uint16_t port);
    uint16_t (*in16)(void* pc, uint16_t port);
    void (*out8)(void* pc, uint16_t port, uint8_t value);
    void (*out16)(void* pc, uint16_t port, uint16_t value);

    // Video memory at segment A000h, through the VGA's CPU window. Fill and
    // copy behave as `rep stosb` and `rep movsb` would, one byte at a time.
    uint8_t (*video_read8)(void* pc, uint16_t offset);
    void (*video_write8)(void* pc, uint16_t offset, uint8_t value);
    void (*video_write16)(void* pc, uint16_t offset, uint16_t value);
    void (*video_write32)(void* pc, uint16_t offset, uint32_t value);
    void (*video_fill)(void* pc, uint16_t offset, uint8_t value, uint32_t count);
    void (*video_copy_in)(void* pc, uint16_t offset, const uint8_t* source, uint32_t count);

    // The text buffer at segment B800h.
    uint8_t (*text_read8)(void* pc, uint16_t offset);
    void (*text_write8)(void* pc, uint16_t offset, uint8_t value);

    // Conventional memory: the first byte of a segment; 64 KB past it are valid.
    uint8_t* (*memory)(void* pc, uint16_t segment);

    // Code addresses. A handler gets a far pointer that can go into the vector
    // table; `call_far` runs the handler at a far pointer as `pushf; call far`.
    krv_far_pointer (*code_address)(void* pc, krv_handler handler);
    void (*call_far)(void* pc, krv_far_pointer target);

    // CPU interrupt flag, and the pause that a polling loop makes.
    void (*disable_interrupts)(void* pc);
    void (*enable_interrupts)(void* pc);
    void (*pause)(void* pc);

    // DOS, INT 21h, by function.
    void (*dos_print_string)(void* pc, const char* text);                       // AH=09h, up to '$'
    void (*dos_set_vector)(void* pc, uint8_t number, krv_far_pointer handler);  // AH=25h
    krv_far_pointer (*dos_get_vector)(void* pc, uint8_t number);                // AH=35h
    struct krv_dos_result (*dos_create)(void* pc, const char* name, uint16_t attributes);
    struct krv_dos_result (*dos_open)(void* pc, const char* name, uint8_t access);
    struct krv_dos_result (*dos_close)(void* pc, uint16_t handle);
    struct krv_dos_result (*dos_read)(void* pc, uint16_t handle, void* buffer, uint16_t count);
    struct krv_dos_result (*dos_write)(void* pc, uint16_t handle, const void* buffer,
                                       uint16_t count);
    struct krv_dos_result (*dos_delete)(void* pc, const char* name);
    struct krv_dos_result (*dos_seek)(void* pc, uint16_t handle, uint8_t origin, int32_t offset);
    struct krv_dos_result (*dos_allocate)(void* pc, uint16_t paragraphs);
    struct krv_dos_result (*dos_free)(void* pc, uint16_t segment);
    struct krv_dos_result (*dos_exec)(void* pc, const char* name,
                                      const struct krv_exec_parameters* parameters);
    void (*dos_terminate)(void* pc, uint8_t return_code);  // never returns
    uint16_t (*dos_psp_segment)(void* pc);                 // AH=62h

    // BIOS video, INT 10h AH=00h.
    void (*bios_set_mode)(void* pc, uint8_t mode);
};

// A loadable program module exports these two symbols.
#define KRV_PROGRAM_ENTRY "krv_program_entry"
#define KRV_PROGRAM_IMAGE_BYTES "krv_program_image_bytes"
typedef void (*krv_program_entry_fn)(const struct krv_bus* bus);
}
