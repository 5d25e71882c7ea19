// ESLint for all of the project's JavaScript: the web front end (web/, browser and worker code),
// and the build's, tests', benchmarks' and documents' scripts, which Node runs. Prettier keeps
// the form (.prettierrc.json); this keeps the rest.
import js from '@eslint/js';
import importPlugin from 'eslint-plugin-import';
import globals from 'globals';

export default [
    { ignores: ['build/', 'node_modules/'] },
    js.configs.recommended,
    // Each import names a module that is there and a name it exports. The compiler's and the shim's
    // modules are copied in beside the hosted page by the build, and @yowasp/clang names its module
    // only in package.json's exports, which the plugin's resolver does not read: the build's and
    // the imports test's bundles check those.
    importPlugin.flatConfigs.recommended,
    {
        settings: { 'import/ignore': ['node_modules'] },
        rules: {
            'import/no-unresolved': ['error', { ignore: ['^\\./(clang|shim)/', '^@yowasp/clang$'] }],
            'import/no-cycle': 'error',
            'import/no-duplicates': 'error',
            'import/extensions': ['error', 'ignorePackages'],
        },
    },
    {
        languageOptions: { ecmaVersion: 2022, sourceType: 'module' },
        rules: {
            'no-var': 'error',
            'prefer-const': 'error',
            eqeqeq: 'error',
            // One naming style, but for the names of WebAssembly's imports, which stop.cpp, guard.js,
            // WASI and binaryen give.
            camelcase: [
                'error',
                {
                    allow: [
                        '^wasi_snapshot_preview1$',
                        '^pointer_stride$',
                        '^null_pointer$',
                        '^null_address$',
                        '^out_of_memory$',
                        '^log_execution$',
                    ],
                },
            ],
        },
    },
    // The edited programs' cases are named as their files are, tests/pages/<name>.cpp.
    { files: ['tests/pages/cases.mjs'], rules: { camelcase: ['error', { properties: 'never' }] } },
    { files: ['web/**'], languageOptions: { globals: globals.browser } },
    // Emscripten's runtime holds the page's script, and hands it the runtime's settings object.
    { files: ['web/page.js'], languageOptions: { globals: { Module: 'writable' } } },
    { files: ['web/compile.js', 'web/run.js'], languageOptions: { globals: globals.worker } },
    { files: ['web/sw.js'], languageOptions: { globals: globals.serviceworker } },
    {
        files: ['cmake/runners/node_abort.js'],
        languageOptions: { sourceType: 'script', globals: { ...globals.node, Module: 'writable' } },
    },
    {
        files: ['cmake/**', '*.mjs'],
        ignores: ['cmake/runners/node_abort.js'],
        languageOptions: { globals: globals.node },
    },
    // The checks, benchmarks and screenshots run some of their functions in the page.
    {
        files: ['tests/**', 'bench/**', 'docs/**'],
        languageOptions: { globals: { ...globals.node, ...globals.browser } },
    },
];
