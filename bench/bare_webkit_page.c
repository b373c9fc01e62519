/* A bare WebKitGTK program showing one page, for peak memory beside the app showing the same page:
 * the page in an offscreen window of the app's web view size at the phone's scale (pixels a point),
 * until it is first drawn after its load committed (when the app's view shows it too), then its
 * picture is read once.
 * Usage: bare_webkit_page URL SCALE */
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <stdio.h>
#include <stdlib.h>

static gboolean committed = FALSE;
static gboolean drawn = FALSE;

static void loadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    (void)view;
    (void)data;
    if (event != WEBKIT_LOAD_STARTED)
        committed = TRUE;
}

static gboolean damaged(GtkWidget* window, GdkEvent* event, gpointer data)
{
    (void)window;
    (void)event;
    (void)data;
    drawn = drawn || committed;
    return FALSE;
}

static gboolean giveUp(gpointer data)
{
    (void)data;
    fprintf(stderr, "bare_webkit_page: the page was never drawn\n");
    exit(1);
}

int main(int argc, char** argv)
{
    const int scale = argc == 3 ? atoi(argv[2]) : 0;
    if (scale < 1 || !gtk_init_check(&argc, &argv) || !GDK_IS_X11_DISPLAY(gdk_display_get_default())) {
        fprintf(stderr, "usage: bare_webkit_page URL SCALE (with an X display)\n");
        return 2;
    }
    gdk_x11_display_set_window_scale(gdk_display_get_default(), scale);
    GtkWidget* window = gtk_offscreen_window_new();
    WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    webkit_settings_set_hardware_acceleration_policy(
        webkit_web_view_get_settings(view), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    gtk_window_set_default_size(GTK_WINDOW(window), 375, 603);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show_all(window);
    g_signal_connect(view, "load-changed", G_CALLBACK(loadChanged), NULL);
    g_signal_connect(window, "damage-event", G_CALLBACK(damaged), NULL);
    g_timeout_add_seconds(20, giveUp, NULL);
    webkit_web_view_load_uri(view, argv[1]);
    while (!drawn)
        g_main_context_iteration(NULL, TRUE);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 375 * scale, 603 * scale);
    cairo_surface_set_device_scale(picture, scale, scale);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_surface(cr, gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(window)), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
    return 0;
}
