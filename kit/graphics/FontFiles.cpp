// Font files read, not mapped.
//
// Cairo, Pango and fontconfig open every face by its path with FreeType's FT_New_Face, which maps the
// whole file. The Chinese face is a 19 MB collection whose glyphs lie spread over it, and each glyph
// drawn faulted in 64 KB of the mapping around it: a screen of text kept ~9 MB of it resident. This
// FT_New_Face, exported from the program (see CMakeLists.txt), takes their calls first and hands
// FreeType a stream over the file instead, so only the bytes a glyph needs are read, into FreeType's
// own small buffers. It is the one place they all pass through; giving Pango faces of our own would
// mean a font map of our own. Each face has its own descriptor and reads with pread, so faces opened
// on different threads never share a file position.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace {

int descriptorOf(FT_Stream stream)
{
    return static_cast<int>(stream->descriptor.value);
}

// FreeType's read: `count` bytes at `offset`, returning how many were read; a count of 0 is a seek,
// which fails (non-zero) only past the end.
unsigned long readAt(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    if (count == 0)
        return offset > stream->size ? 1 : 0;
    unsigned long done = 0;
    while (done < count) {
        ssize_t n = pread(descriptorOf(stream), buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}

// FreeType closes a stream it was given (when the face is done, or when opening it failed) but leaves
// the record to its owner: here the record owns itself.
void closeFile(FT_Stream stream)
{
    close(descriptorOf(stream));
    delete stream;
}

} // namespace

extern "C" __attribute__((visibility("default"))) FT_Error FT_New_Face(
    FT_Library library, const char* path, FT_Long faceIndex, FT_Face* face)
{
    // FT_Open_Face turns these away before it takes the stream, so they would leak it.
    if (!library)
        return FT_Err_Invalid_Library_Handle;
    if (!path || (!face && faceIndex >= 0))
        return FT_Err_Invalid_Argument;

    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FT_Err_Cannot_Open_Resource;
    struct stat status;
    if (fstat(fd, &status) != 0) {
        close(fd);
        return FT_Err_Cannot_Open_Stream;
    }
    auto* stream = new (std::nothrow) FT_StreamRec{};
    if (!stream) {
        close(fd);
        return FT_Err_Out_Of_Memory;
    }
    stream->size = static_cast<unsigned long>(status.st_size);
    stream->descriptor.value = fd;
    stream->read = readAt;
    stream->close = closeFile;

    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    FT_Error error = FT_Open_Face(library, &args, faceIndex, face);
    // Given the path, FreeType looks for a Mac resource fork beside a file too short for any format
    // and then calls it of unknown format; with a stream it stops at the short read.
    return error == FT_Err_Invalid_Stream_Operation ? FT_Err_Unknown_File_Format : error;
}
