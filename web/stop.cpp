// Compiled beside main.cpp on the hosted page. -fsanitize-coverage=trace-pc,no-prune has the
// compiler call this at every branch of the program, so a program that runs past its time limit
// is stopped wherever it is: every so often it asks the page (pointer_stride.running), which ends
// it then. Ending its worker from outside is not enough: some browsers cannot stop a worker's
// WebAssembly in the middle of a loop.
extern "C" {
[[clang::import_module("pointer_stride"), clang::import_name("running")]] void running();

[[clang::no_sanitize("coverage")]] void __sanitizer_cov_trace_pc()
{
    static unsigned branches = 0;
    if (++branches % 65536 == 0) {
        running();
    }
}
}
