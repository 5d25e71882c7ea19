;; What Clang's loops call (stoppable.mjs): a count that calls the loader's tick once in 65,536, as
;; a call into JavaScript at each would cost Clang more.
(module
  (import "js" "tick" (func $tick))
  (global $left (mut i32) (i32.const 65536))
  (func (export "log_execution") (param i32)
    (global.set $left (i32.sub (global.get $left) (i32.const 1)))
    (if (i32.eqz (global.get $left))
      (then
        (global.set $left (i32.const 65536))
        (call $tick)))))
