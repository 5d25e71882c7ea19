// Compiled beside main.cpp on the hosted page, so that the page can say why a program ended where
// natively it would have crashed. Its names are the implementation's (two underscores), so that
// a program's own names stay its own; one that defines them anyway would take the place of the
// page's, and is not run (run.js). The page's stop, which no program can take out, is added to
// the linked program's WebAssembly (guard.js).
#include <cerrno>
#include <new>

extern "C" {
[[clang::import_module("pointer_stride"), clang::import_name("out_of_memory")]] void __pointer_stride_out_of_memory();

[[clang::import_module("pointer_stride"), clang::import_name("null_pointer")]] void __pointer_stride_null_pointer(
    const char* file, unsigned line, unsigned access, bool out_of_memory);

// -fsanitize=null has the compiler check each pointer that the program reads or writes through
// (but a volatile one), and call this where it is null. Natively such a read or write is a
// segmentation fault; WebAssembly's memory starts at address 0, where it would go on. What the
// compiler tells of the check is its own: where in the source, and how the pointer was used.
// -fno-sanitize-recover=null has it call the variant that does not return, which keeps the check
// off a loop's way: with one that may return, a loop over an array took 4.4 times as long.
struct Location {
    const char* file;
    unsigned line;
    unsigned column;
};
struct Check {
    Location where;
    const void* type;
    unsigned char alignment;
    unsigned char access;
};
[[clang::no_sanitize("null")]] [[noreturn]] void __ubsan_handle_type_mismatch_v1_abort(const Check* check, void*)
{
    // A malloc that finds no more memory hands back a null pointer, and says why in errno.
    __pointer_stride_null_pointer(check->where.file, check->where.line, check->access, errno == ENOMEM);
    __builtin_trap();
}
}

// new, which without exceptions would abort once the memory limit (--max-memory) is reached, tells
// the page instead, so that the page can say so.
[[gnu::constructor]] static void tell_of_memory()
{
    std::set_new_handler(__pointer_stride_out_of_memory);
}
