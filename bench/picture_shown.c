/* Whether a screenshot of the picture viewer shows a picture: prints the share of pixels in the
 * middle third of the screen, both ways, that are not near black (the viewer's backdrop), and fails
 * below half. Usage: picture_shown SCREENSHOT.png */
#include <png.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    png_image image = {.version = PNG_IMAGE_VERSION};
    if (argc != 2 || !png_image_begin_read_from_file(&image, argv[1])) {
        fprintf(stderr, "usage: picture_shown SCREENSHOT.png\n");
        return 2;
    }
    image.format = PNG_FORMAT_RGB;
    unsigned char* pixels = malloc(PNG_IMAGE_SIZE(image));
    if (!pixels || !png_image_finish_read(&image, NULL, pixels, 0, NULL)) {
        fprintf(stderr, "picture_shown: cannot read %s\n", argv[1]);
        return 2;
    }
    long shown = 0, total = 0;
    for (png_uint_32 y = image.height / 3; y < 2 * image.height / 3; ++y)
        for (png_uint_32 x = image.width / 3; x < 2 * image.width / 3; ++x, ++total) {
            const unsigned char* at = pixels + ((size_t)y * image.width + x) * 3;
            shown += at[0] > 40 || at[1] > 40 || at[2] > 40;
        }
    free(pixels);
    printf("%.2f\n", total ? (double)shown / (double)total : 0.0);
    return total && shown * 2 >= total ? 0 : 1;
}
