/* xfilm: films an area of the X display, as the screen shows it, for the
 * window tests that must see what a user sees.
 *
 *   xfilm --out FILE --stop FILE --area X,Y,W,H [--window XID] [--ready FILE]
 *         [--display NAME] [--seconds N] [--frames N] [--backdrop RRGGBB]
 *
 * Takes the area of the root window through shared memory as often as it
 * can and appends every picture that differs from the one before to FILE
 * (written as FILE.part and renamed when complete). With --window it notes,
 * with each picture, where that X window stood on the screen and whether it
 * was mapped, both read with the server held so that they belong to the
 * picture. It stops when the file STOP exists, after N seconds (default 20)
 * or after N pictures (default 400). (Wine starts a Unix program through a
 * process that ends at once, so the program's parent changes soon after it
 * starts, at a moment a loaded machine makes late: it tells nothing of the
 * test that started it.) --ready names a file made once the first picture
 * is taken.
 *
 * With --backdrop the area shows that colour wherever no window of the
 * display stands, for as long as the film runs: a window of xfilm's own,
 * below every other and blind to input, whose background the X server
 * paints itself the moment a window above it uncovers a part of it. A
 * window that grows over it shows that colour where the program has not
 * painted yet, unlike anything the program paints black.
 *
 * The file: "XFILM1\n", then per picture a header of eleven 32-bit
 * little-endian integers (milliseconds since the start, the area's x, y,
 * width and height, the window's x, y, width and height, 1 when it was
 * mapped, 0 otherwise, and a reserved 0) followed by width x height pixels
 * of R, G, B bytes, top row first.
 *
 * A Linux program built with the host's compiler: the tests, which run under
 * Wine, start it as a Unix program. Exit code 0 when the film was written. */
#define _POSIX_C_SOURCE 200809L
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shape.h>

static const char *out_path, *stop_path, *ready_path, *display_name;
static int area_x, area_y, area_w, area_h;
static long backdrop_rgb = -1;
static unsigned long window_id;
static double max_seconds = 20;
static long max_frames = 400;
static int x_error_seen;

static int ignore_x_error(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    x_error_seen = 1; /* a window that went away: it is noted as unmapped */
    return 0;
}

static int usage(const char *problem)
{
    fprintf(stderr, "xfilm: %s\nusage: xfilm --out FILE --stop FILE --area X,Y,W,H [--window XID] [--ready FILE] "
                    "[--display NAME] [--seconds N] [--frames N] [--backdrop RRGGBB]\n",
            problem);
    return 2;
}

static double now_ms(const struct timespec *start)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (t.tv_sec - start->tv_sec) * 1000.0 + (t.tv_nsec - start->tv_nsec) / 1e6;
}

static int exists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

static void put32(unsigned char *p, int32_t v)
{
    uint32_t u = (uint32_t)v;
    p[0] = u & 0xFF;
    p[1] = (u >> 8) & 0xFF;
    p[2] = (u >> 16) & 0xFF;
    p[3] = (u >> 24) & 0xFF;
}

static int shift_of(unsigned long mask)
{
    int s = 0;
    if (!mask)
        return 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

/* Where the window stands on the screen, read while the server is held. */
static void window_place(Display *d, Window root, int32_t place[5])
{
    XWindowAttributes a;
    Window child;
    int x = 0, y = 0;
    memset(place, 0, 5 * sizeof(int32_t));
    if (!window_id)
        return;
    x_error_seen = 0;
    if (!XGetWindowAttributes(d, (Window)window_id, &a) || x_error_seen)
        return;
    if (!XTranslateCoordinates(d, (Window)window_id, root, 0, 0, &x, &y, &child) || x_error_seen)
        return;
    place[0] = x;
    place[1] = y;
    place[2] = a.width;
    place[3] = a.height;
    place[4] = a.map_state == IsViewable;
}

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        const char *v = i + 1 < argc ? argv[i + 1] : NULL;
        if (!v)
            return usage("an option lacks its value");
        if (!strcmp(a, "--out"))
            out_path = v;
        else if (!strcmp(a, "--stop"))
            stop_path = v;
        else if (!strcmp(a, "--ready"))
            ready_path = v;
        else if (!strcmp(a, "--display"))
            display_name = v;
        else if (!strcmp(a, "--window"))
            window_id = strtoul(v, NULL, 0);
        else if (!strcmp(a, "--seconds"))
            max_seconds = atof(v);
        else if (!strcmp(a, "--frames"))
            max_frames = atol(v);
        else if (!strcmp(a, "--backdrop")) {
            char *end = NULL;
            backdrop_rgb = strtol(v, &end, 16);
            if (!end || *end || backdrop_rgb < 0 || backdrop_rgb > 0xFFFFFF)
                return usage("--backdrop takes RRGGBB");
        }
        else if (!strcmp(a, "--area")) {
            if (sscanf(v, "%d,%d,%d,%d", &area_x, &area_y, &area_w, &area_h) != 4)
                return usage("--area takes X,Y,W,H");
        } else
            return usage("unknown option");
        ++i;
    }
    if (!out_path || !stop_path)
        return usage("--out and --stop are needed");
    if (area_w <= 0 || area_h <= 0 || area_w > 16384 || area_h > 16384)
        return usage("the area is empty or too large");

    Display *d = XOpenDisplay(display_name);
    if (!d) {
        fprintf(stderr, "xfilm: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_error);
    const int screen = DefaultScreen(d);
    const Window root = RootWindow(d, screen);
    if (area_x < 0 || area_y < 0 || area_x + area_w > DisplayWidth(d, screen) ||
        area_y + area_h > DisplayHeight(d, screen)) {
        fprintf(stderr, "xfilm: the area lies outside the screen\n");
        return 2;
    }
    if (!XShmQueryExtension(d)) {
        fprintf(stderr, "xfilm: the display has no shared-memory images\n");
        return 1;
    }
    XShmSegmentInfo shm;
    memset(&shm, 0, sizeof(shm));
    XImage *img = XShmCreateImage(d, DefaultVisual(d, screen), (unsigned)DefaultDepth(d, screen), ZPixmap, NULL, &shm,
                                  (unsigned)area_w, (unsigned)area_h);
    if (!img || img->bits_per_pixel != 32) {
        fprintf(stderr, "xfilm: only 32-bit pixels are read\n");
        return 1;
    }
    const size_t bytes = (size_t)img->bytes_per_line * (size_t)img->height;
    shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shm.shmid < 0) {
        fprintf(stderr, "xfilm: shmget: %s\n", strerror(errno));
        return 1;
    }
    shm.shmaddr = img->data = shmat(shm.shmid, NULL, 0);
    shm.readOnly = False;
    if (shm.shmaddr == (char *)-1 || !XShmAttach(d, &shm)) {
        shmctl(shm.shmid, IPC_RMID, NULL);
        fprintf(stderr, "xfilm: cannot share the image\n");
        return 1;
    }
    XSync(d, False);
    shmctl(shm.shmid, IPC_RMID, NULL); /* gone with the last detach */

    const int rs = shift_of(img->red_mask), gs = shift_of(img->green_mask), bs = shift_of(img->blue_mask);
    Window backdrop = 0;
    if (backdrop_rgb >= 0) {
        XSetWindowAttributes a;
        memset(&a, 0, sizeof(a));
        a.override_redirect = True;
        a.background_pixel = ((((unsigned long)backdrop_rgb >> 16) & 0xFF) << rs) |
                             ((((unsigned long)backdrop_rgb >> 8) & 0xFF) << gs) |
                             (((unsigned long)backdrop_rgb & 0xFF) << bs);
        backdrop = XCreateWindow(d, root, area_x, area_y, (unsigned)area_w, (unsigned)area_h, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
        /* Blind to input: a click or a drag goes where it would without it. */
        XShapeCombineRectangles(d, backdrop, ShapeInput, 0, 0, NULL, 0, ShapeSet, Unsorted);
        XLowerWindow(d, backdrop);
        XMapWindow(d, backdrop);
        XLowerWindow(d, backdrop);
        XSync(d, False);
    }

    char *part = malloc(strlen(out_path) + 6);
    unsigned char *prev = malloc(bytes);
    unsigned char *rgb = malloc((size_t)area_w * area_h * 3);
    if (!part || !prev || !rgb)
        return 1;
    sprintf(part, "%s.part", out_path);
    FILE *f = fopen(part, "wb");
    if (!f) {
        fprintf(stderr, "xfilm: cannot write %s: %s\n", part, strerror(errno));
        return 1;
    }
    fputs("XFILM1\n", f);

    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    int32_t prev_place[5] = {0};
    long frames = 0;
    int have_prev = 0, status = 0;
    for (;;) {
        int32_t place[5];
        if (window_id)
            XGrabServer(d);
        const Bool got = XShmGetImage(d, root, img, area_x, area_y, AllPlanes);
        window_place(d, root, place);
        if (window_id)
            XUngrabServer(d);
        XSync(d, False);
        const double ms = now_ms(&start);
        if (!got) {
            fprintf(stderr, "xfilm: the screen could not be read\n");
            status = 1;
            break;
        }
        if (!have_prev || memcmp(prev, img->data, bytes) != 0 || memcmp(prev_place, place, sizeof(place)) != 0) {
            unsigned char head[44];
            const int32_t fields[11] = {(int32_t)ms, area_x, area_y, area_w, area_h, place[0],
                                        place[1],    place[2], place[3], place[4], 0};
            for (int i = 0; i < 11; ++i)
                put32(head + 4 * i, fields[i]);
            for (int y = 0; y < area_h; ++y) {
                const uint32_t *src = (const uint32_t *)(img->data + (size_t)y * img->bytes_per_line);
                unsigned char *dst = rgb + (size_t)y * area_w * 3;
                for (int x = 0; x < area_w; ++x) {
                    const uint32_t p = src[x];
                    dst[3 * x] = (unsigned char)((p & img->red_mask) >> rs);
                    dst[3 * x + 1] = (unsigned char)((p & img->green_mask) >> gs);
                    dst[3 * x + 2] = (unsigned char)((p & img->blue_mask) >> bs);
                }
            }
            if (fwrite(head, sizeof(head), 1, f) != 1 || fwrite(rgb, (size_t)area_w * area_h * 3, 1, f) != 1) {
                fprintf(stderr, "xfilm: writing the film failed\n");
                status = 1;
                break;
            }
            memcpy(prev, img->data, bytes);
            memcpy(prev_place, place, sizeof(place));
            have_prev = 1;
            if (++frames == 1 && ready_path) {
                FILE *r = fopen(ready_path, "w");
                if (r)
                    fclose(r);
            }
        }
        if (exists(stop_path) || ms > max_seconds * 1000 || frames >= max_frames)
            break;
        struct timespec pause = {0, 500000};
        nanosleep(&pause, NULL);
    }
    if (fclose(f) != 0)
        status = 1;
    if (backdrop)
        XDestroyWindow(d, backdrop);
    XShmDetach(d, &shm);
    shmdt(shm.shmaddr);
    XCloseDisplay(d);
    if (status == 0 && rename(part, out_path) != 0)
        status = 1;
    free(part);
    free(prev);
    free(rgb);
    return status;
}
