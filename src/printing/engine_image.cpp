#include "engine_image.h"

#define VANTREL_STR2(x) #x
#define VANTREL_STR(x) VANTREL_STR2(x)

// The assembler checks the included length against the generated size, so the two cannot drift.
asm(".section .rodata.vantrel_engine_image,\"a\",@progbits\n"
    ".balign 16\n"
    ".globl vantrel_engine_image\n"
    ".type vantrel_engine_image, @object\n"
    "vantrel_engine_image:\n"
    ".incbin \"" VANTREL_ENGINE_IMAGE_BIN "\"\n"
    "vantrel_engine_image_end:\n"
    ".size vantrel_engine_image, vantrel_engine_image_end - vantrel_engine_image\n"
    ".if vantrel_engine_image_end - vantrel_engine_image - " VANTREL_STR(VANTREL_ENGINE_IMAGE_SIZE) "\n"
    ".error \"engine image size differs from the generated size\"\n"
    ".endif\n"
    ".previous\n");
