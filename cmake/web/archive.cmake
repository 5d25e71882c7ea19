# The hosted page's folder as a .tar.gz, sorted, dated and owned alike whoever builds it, readable
# by all, so the same source makes the same bytes; with a SHA-256 file beside it, as cpack writes
# one beside each package.
# Usage: cmake -DFOLDER=build/web/pointer-stride-1.0.0-web-host -DEPOCH=seconds -DTAR=tar
#              -DGZIP=gzip -P archive.cmake
cmake_path(GET FOLDER PARENT_PATH destination)
cmake_path(GET FOLDER FILENAME name)
execute_process(COMMAND ${TAR} --create --format=gnu --sort=name --mtime=@${EPOCH}
        --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX --file=- ${name}
    COMMAND ${GZIP} -9 -n
    WORKING_DIRECTORY ${destination} OUTPUT_FILE ${FOLDER}.tar.gz
    COMMAND_ERROR_IS_FATAL ANY)
file(SHA256 ${FOLDER}.tar.gz archive_sha256)
file(WRITE ${FOLDER}.tar.gz.sha256 "${archive_sha256}  ${name}.tar.gz\n")
