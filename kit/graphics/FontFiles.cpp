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

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// A glyph is read a few bytes at a time (its two 3-byte charstring offsets, the charstring, its
// horizontal and vertical advances), and the same glyph again soon after: a system call each cost
// more than the glyph's drawing. A few small windows over the file answer most of those reads.
// FreeType lets one thread at a time use a face (cairo locks it), so the windows need no lock.
constexpr unsigned long kWindowSize = 1024;

struct Window {
    unsigned long start = 0;
    unsigned long length = 0;
    std::array<unsigned char, kWindowSize> bytes;
};

struct FontFile {
    FT_StreamRec stream{};
    int fd = -1;
    std::array<Window, 4> windows{};
    std::array<std::uint8_t, 4> recent{0, 1, 2, 3}; // indices of the windows, most recently used first
};

FontFile& fileOf(FT_Stream stream)
{
    return *static_cast<FontFile*>(stream->descriptor.pointer);
}

unsigned long readFully(int fd, unsigned char* buffer, unsigned long count, unsigned long offset)
{
    unsigned long done = 0;
    while (done < count) {
        ssize_t n = pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}

// FreeType's read: `count` bytes at `offset`, returning how many were read; a count of 0 is a seek,
// which fails (non-zero) only past the end.
unsigned long readAt(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    if (count == 0)
        return offset > stream->size ? 1 : 0;
    FontFile& file = fileOf(stream);
    if (count > kWindowSize)
        return readFully(file.fd, buffer, count, offset);
    auto& recent = file.recent;
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        const Window& window = file.windows[*it];
        if (offset >= window.start && offset + count <= window.start + window.length) {
            std::rotate(recent.begin(), it, it + 1);
            std::memcpy(buffer, window.bytes.data() + (offset - window.start), count);
            return count;
        }
    }
    std::rotate(recent.begin(), recent.end() - 1, recent.end()); // the least recently used one
    Window& window = file.windows[recent.front()];
    window.start = offset;
    window.length = readFully(file.fd, window.bytes.data(), kWindowSize, offset); // short at the end
    const unsigned long read = std::min(count, window.length);
    std::memcpy(buffer, window.bytes.data(), read);
    return read;
}

// FreeType closes a stream it was given (when the face is done, or when opening it failed) but leaves
// the record to its owner: here the file owns the record.
void closeFile(FT_Stream stream)
{
    FontFile* file = &fileOf(stream);
    close(file->fd);
    delete file;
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
    auto* file = new (std::nothrow) FontFile;
    if (!file) {
        close(fd);
        return FT_Err_Out_Of_Memory;
    }
    file->fd = fd;
    file->stream.size = static_cast<unsigned long>(status.st_size);
    file->stream.descriptor.pointer = file;
    file->stream.read = readAt;
    file->stream.close = closeFile;

    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &file->stream;
    FT_Error error = FT_Open_Face(library, &args, faceIndex, face);
    // Given the path, FreeType looks for a Mac resource fork beside a file too short for any format
    // and then calls it of unknown format; with a stream it stops at the short read.
    return error == FT_Err_Invalid_Stream_Operation ? FT_Err_Unknown_File_Format : error;
}
