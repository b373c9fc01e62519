/* Writes a picture of any size for peak_memory.sh: smooth colour ramps over 8-pixel squares, so a
 * large one stays a small file. Python here has no JPEG encoder.
 * Usage: hostile_picture baseline|progressive|png WIDTH HEIGHT FILE */
#include <png.h>
#include <turbojpeg.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void pixel(unsigned char* out, long x, long y, long width, long height, int channels)
{
    out[0] = (unsigned char)(x * 255 / width);
    out[1] = (unsigned char)(y * 255 / height);
    out[2] = ((x / 8 + y / 8) % 2) ? 200 : 80;
    if (channels == 4)
        out[3] = 255;
}

static int writeJpeg(const char* file, long width, long height, int flags)
{
    unsigned char* rgb = malloc((size_t)width * (size_t)height * 3);
    if (!rgb)
        return 1;
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x)
            pixel(rgb + (y * width + x) * 3, x, y, width, height, 3);
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = NULL;
    unsigned long size = 0;
    int failed = tjCompress2(encoder, rgb, (int)width, 0, (int)height, TJPF_RGB, &jpeg, &size, TJSAMP_420, 85, flags);
    if (failed)
        fprintf(stderr, "hostile_picture: %s\n", tjGetErrorStr2(encoder));
    FILE* out = failed ? NULL : fopen(file, "wb");
    failed = !out || fwrite(jpeg, 1, size, out) != size;
    if (out)
        failed |= fclose(out) != 0;
    tjFree(jpeg);
    tjDestroy(encoder);
    free(rgb);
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

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: hostile_picture baseline|progressive|png WIDTH HEIGHT FILE\n");
        return 2;
    }
    long width = atol(argv[2]), height = atol(argv[3]);
    if (strcmp(argv[1], "png") == 0)
        return writePng(argv[4], width, height);
    return writeJpeg(argv[4], width, height, strcmp(argv[1], "progressive") == 0 ? TJFLAG_PROGRESSIVE : 0);
}
