// Compiled beside main.cpp on the hosted page, so that the page can end a program and say why.
// -fsanitize-coverage=trace-pc,no-prune has the compiler call __sanitizer_cov_trace_pc at every
// branch of the program, so a program that runs past its time limit is stopped wherever it is:
// every so often it asks the page (pointer_stride.running), which ends it then. Ending its worker
// from outside is not enough: some browsers cannot stop a worker's WebAssembly in the middle of a
// loop. And new, which without exceptions would abort once the memory limit is reached, tells the
// page instead (pointer_stride.out_of_memory), so that the page can say so. The names here are
// the implementation's (two underscores), so that a program's own running() stays its own; one
// that defines them anyway would take the place of the page's, and is not run (run.js).
#include <new>

extern "C" {
[[clang::import_module("pointer_stride"), clang::import_name("running")]] void __pointer_stride_running();
[[clang::import_module("pointer_stride"), clang::import_name("out_of_memory")]] void __pointer_stride_out_of_memory();

[[clang::no_sanitize("coverage")]] void __sanitizer_cov_trace_pc()
{
    static unsigned branches = 0;
    if (++branches % 65536 == 0) {
        __pointer_stride_running();
    }
}
}

[[gnu::constructor]] static void tell_of_memory()
{
    std::set_new_handler(__pointer_stride_out_of_memory);
}
