/* Writes a picture of any size for peak_memory.sh. Python here has no JPEG encoder.
 * Usage: hostile_picture jpeg|png WIDTH HEIGHT FILE [WORD...]
 * The content is smooth colour ramps over 8-pixel squares, so a large one stays a small file, or with
 * "photo" ramps, soft discs and grain, so that a JPEG's coefficients are those of a photo.
 * A JPEG is baseline 4:2:0 unless told "progressive", "444", "cmyk" (Adobe CMYK as print tools write
 * it), "pad=BYTES" (comment segments before the frame up to that size) or "exif-loop" (an EXIF first
 * directory of 4000 entries that each lead back to it). A PNG is RGBA unless told "zeros-tail=BYTES":
 * then RGB, its compressed data going on past the last row with zeros to about that size. */
#include <png.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int photo;

static unsigned char clamp(long value)
{
    return (unsigned char)(value < 0 ? 0 : value > 255 ? 255 : value);
}

static void pixel(unsigned char* out, long x, long y, long width, long height, int channels)
{
    if (!photo) {
        out[0] = (unsigned char)(x * 255 / width);
        out[1] = (unsigned char)(y * 255 / height);
        out[2] = ((x / 8 + y / 8) % 2) ? 200 : 80;
    } else {
        /* Grain from a hash of the position, the same picture on every run. */
        uint32_t h = (uint32_t)(x * 73856093L) ^ (uint32_t)(y * 19349663L);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        long grain = (long)(h & 31) - 16;
        long dx = x - width / 3, dy = y - height / 2, r = (width < height ? width : height) / 4;
        long disc = dx * dx + dy * dy < r * r ? 60 : 0;
        out[0] = clamp(x * 200 / width + 30 + disc + grain);
        out[1] = clamp(y * 180 / height + 50 - disc / 2 + grain);
        out[2] = clamp(((x + y) * 120 / (width + height)) + 60 + ((x / 97 + y / 89) % 3) * 20 + grain);
    }
    if (channels == 4)
        out[3] = 255;
}

static int writeAll(FILE* out, const void* bytes, size_t size)
{
    return fwrite(bytes, 1, size, out) != size;
}

/* One marker segment: its two length bytes count themselves. */
static int writeSegment(FILE* out, unsigned char marker, const unsigned char* body, size_t size)
{
    unsigned char head[4] = {0xFF, marker, (unsigned char)((size + 2) >> 8), (unsigned char)(size + 2)};
    return writeAll(out, head, 4) || writeAll(out, body, size);
}

/* "Exif\0\0", a little-endian TIFF header and IFD0 at offset 8, whose entries are the EXIF, GPS
 * and interoperability directories' pointers, every one at IFD0 again; its next directory too. */
static int writeExifLoop(FILE* out)
{
    enum { entries = 4000, size = 6 + 8 + 2 + entries * 12 + 4 };
    static const uint16_t pointers[] = {0x8769, 0x8825, 0xA005};
    unsigned char* body = calloc(1, size);
    if (!body)
        return 1;
    memcpy(body, "Exif\0\0II*\0\x08\0\0\0", 14);
    unsigned char* p = body + 14;
    *p++ = entries & 0xFF;
    *p++ = entries >> 8;
    for (int i = 0; i < entries; ++i, p += 12) {
        uint16_t tag = pointers[i % 3];
        p[0] = tag & 0xFF;
        p[1] = tag >> 8;
        p[2] = 4; /* LONG */
        p[4] = 1; /* one of them */
        p[8] = 8; /* IFD0's own offset */
    }
    p[0] = 8;
    int failed = writeSegment(out, 0xE1, body, size);
    free(body);
    return failed;
}

struct JpegOptions {
    int flags, subsampling, cmyk, exifLoop;
    long padTo;
};

static int writeJpeg(const char* file, long width, long height, struct JpegOptions options)
{
    const int channels = options.cmyk ? 4 : 3;
    unsigned char* pixels = malloc((size_t)width * (size_t)height * channels);
    if (!pixels)
        return 1;
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            unsigned char* at = pixels + (y * width + x) * channels;
            pixel(at, x, y, width, height, 3);
            if (options.cmyk) {
                /* Inverted, as Adobe stores it: the decoder's red is c * k / 255. */
                unsigned char r = at[0], g = at[1], b = at[2];
                unsigned char k = r > g ? (r > b ? r : b) : (g > b ? g : b);
                at[0] = k ? (unsigned char)(r * 255 / k) : 0;
                at[1] = k ? (unsigned char)(g * 255 / k) : 0;
                at[2] = k ? (unsigned char)(b * 255 / k) : 0;
                at[3] = k;
            }
        }
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = NULL;
    unsigned long size = 0;
    int failed = tjCompress2(encoder, pixels, (int)width, 0, (int)height, options.cmyk ? TJPF_CMYK : TJPF_RGB, &jpeg,
        &size, options.subsampling, 85, options.flags);
    if (failed)
        fprintf(stderr, "hostile_picture: %s\n", tjGetErrorStr2(encoder));
    FILE* out = failed ? NULL : fopen(file, "wb");
    /* What is added goes right after the start-of-image marker, where a reader meets it first. */
    failed = !out || writeAll(out, jpeg, 2);
    if (!failed && options.exifLoop)
        failed = writeExifLoop(out);
    static unsigned char comment[65533];
    memset(comment, ' ', sizeof comment);
    for (long room = options.padTo - (long)size; !failed && room >= 4;) {
        size_t body = room - 4 < (long)sizeof comment ? (size_t)(room - 4) : sizeof comment;
        failed = writeSegment(out, 0xFE, comment, body);
        room -= (long)body + 4;
    }
    failed = failed || writeAll(out, jpeg + 2, size - 2);
    if (out)
        failed |= fclose(out) != 0;
    tjFree(jpeg);
    tjDestroy(encoder);
    free(pixels);
    return failed;
}

/* Row by row: a million-pixel-wide picture never needs more than a row in memory. */
static int writePng(const char* file, long width, long height)
{
    FILE* out = fopen(file, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct(png);
    unsigned char* row = malloc((size_t)width * 4);
    if (!out || !png || !info || !row || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        free(row);
        if (out)
            fclose(out);
        return 1;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x)
            pixel(row + x * 4, x, y, width, height, 4);
        png_write_row(png, row);
    }
    png_write_end(png, NULL);
    png_destroy_write_struct(&png, &info);
    free(row);
    return fclose(out) != 0;
}

static void put32(unsigned char* at, uint32_t value)
{
    at[0] = value >> 24;
    at[1] = value >> 16;
    at[2] = value >> 8;
    at[3] = value;
}

static int writeChunk(FILE* out, const char* type, const unsigned char* data, size_t size)
{
    unsigned char head[8], tail[4];
    put32(head, (uint32_t)size);
    memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size) /* zlib takes no data as asking for the checksum's start */
        crc = crc32(crc, data, (uInt)size);
    put32(tail, (uint32_t)crc);
    return writeAll(out, head, 8) || writeAll(out, data, size) || writeAll(out, tail, 4);
}

/* Deflates the next input into the buffer, appending; the buffer's size grows as it fills. */
static int deflateInto(z_stream* zip, unsigned char* buffer, size_t* size, size_t room, int flush)
{
    zip->next_out = buffer + *size;
    zip->avail_out = (uInt)(room - *size);
    int status = deflate(zip, flush);
    *size = room - zip->avail_out;
    return (status != Z_OK && status != Z_STREAM_END) || zip->avail_in != 0;
}

/* The rows, then zeros that inflate to about a thousand times the file's size. A full flush leaves
 * deflate with no history, so every later chunk of zeros comes out as the same bytes: they are
 * written over and over rather than deflated again, and the stream's checksum is reckoned for what
 * they stand for. */
static int writePngZerosTail(const char* file, long width, long height, long fileSize)
{
    const size_t rowBytes = (size_t)width * 3 + 1, zeroChunk = 4 << 20;
    const size_t rowsRoom = compressBound((uLong)(rowBytes * height)) + 64, chunkRoom = 64 << 10;
    unsigned char* rows = malloc(rowBytes * height);
    unsigned char* rowsOut = malloc(rowsRoom);
    unsigned char* zeros = calloc(1, zeroChunk);
    unsigned char* chunkOut = malloc(chunkRoom);
    unsigned char finish[64];
    size_t rowsSize = 0, chunkSize = 0, finishSize = 0;
    FILE* out = NULL;
    z_stream zip = {0};
    int failed = !rows || !rowsOut || !zeros || !chunkOut || deflateInit(&zip, 9) != Z_OK;
    if (!failed) {
        for (long y = 0; y < height; ++y) {
            rows[y * rowBytes] = 0;
            for (long x = 0; x < width; ++x)
                pixel(rows + y * rowBytes + 1 + x * 3, x, y, width, height, 3);
        }
        zip.next_in = rows;
        zip.avail_in = (uInt)(rowBytes * height);
        failed = deflateInto(&zip, rowsOut, &rowsSize, rowsRoom, Z_FULL_FLUSH);
        zip.next_in = zeros;
        zip.avail_in = (uInt)zeroChunk;
        failed = failed || deflateInto(&zip, chunkOut, &chunkSize, chunkRoom, Z_FULL_FLUSH);
        failed = failed || deflateInto(&zip, finish, &finishSize, sizeof finish, Z_FINISH) || finishSize < 4;
        deflateEnd(&zip);
    }
    long repeats = 0;
    uLong sum = adler32(adler32(0, NULL, 0), rows, (uInt)(rowBytes * height));
    const uLong zerosSum = adler32(adler32(0, NULL, 0), zeros, (uInt)zeroChunk);
    const long fixed = 8 + 25 + 12 + (long)rowsSize + 12 + (long)finishSize + 12;
    if (!failed) {
        repeats = (fileSize - fixed) / ((long)chunkSize + 12);
        for (long i = 0; i < repeats + 1; ++i) /* the chunk deflate made, then its repeats */
            sum = adler32_combine(sum, zerosSum, (z_off_t)zeroChunk);
        put32(finish + finishSize - 4, (uint32_t)sum);
        out = fopen(file, "wb");
    }
    unsigned char header[13];
    put32(header, (uint32_t)width);
    put32(header + 4, (uint32_t)height);
    memcpy(header + 8, "\x08\x02\0\0\0", 5); /* 8-bit RGB, not interlaced */
    failed = failed || !out || writeAll(out, "\x89PNG\r\n\x1a\n", 8) || writeChunk(out, "IHDR", header, 13) ||
        writeChunk(out, "IDAT", rowsOut, rowsSize);
    for (long i = 0; !failed && i < repeats + 1; ++i)
        failed = writeChunk(out, "IDAT", chunkOut, chunkSize);
    failed = failed || writeChunk(out, "IDAT", finish, finishSize) || writeChunk(out, "IEND", NULL, 0);
    if (out)
        failed |= fclose(out) != 0;
    free(rows);
    free(rowsOut);
    free(zeros);
    free(chunkOut);
    return failed;
}

int main(int argc, char** argv)
{
    if (argc < 5 || (strcmp(argv[1], "jpeg") != 0 && strcmp(argv[1], "png") != 0)) {
        fprintf(stderr,
            "usage: hostile_picture jpeg|png WIDTH HEIGHT FILE [photo] [progressive] [444] [cmyk]"
            " [pad=BYTES] [exif-loop] [zeros-tail=BYTES]\n");
        return 2;
    }
    long width = atol(argv[2]), height = atol(argv[3]), zerosTail = 0;
    struct JpegOptions options = {0, TJSAMP_420, 0, 0, 0};
    for (int i = 5; i < argc; ++i) {
        const char* word = argv[i];
        if (strcmp(word, "photo") == 0)
            photo = 1;
        else if (strcmp(word, "progressive") == 0)
            options.flags |= TJFLAG_PROGRESSIVE;
        else if (strcmp(word, "444") == 0)
            options.subsampling = TJSAMP_444;
        else if (strcmp(word, "cmyk") == 0)
            options.cmyk = 1;
        else if (strcmp(word, "exif-loop") == 0)
            options.exifLoop = 1;
        else if (strncmp(word, "pad=", 4) == 0)
            options.padTo = atol(word + 4);
        else if (strncmp(word, "zeros-tail=", 11) == 0)
            zerosTail = atol(word + 11);
        else {
            fprintf(stderr, "hostile_picture: no such word: %s\n", word);
            return 2;
        }
    }
    if (strcmp(argv[1], "jpeg") == 0)
        return writeJpeg(argv[4], width, height, options);
    return zerosTail ? writePngZerosTail(argv[4], width, height, zerosTail) : writePng(argv[4], width, height);
}
