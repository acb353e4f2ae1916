package com.torqueville.app;

import android.app.Activity;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.util.Log;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

import org.libsdl.app.SDLActivity;

/**
 * The game's one activity: SDL's activity running libmain.so. Before the game starts, the APK's
 * assets are unpacked into the app's private storage (once per version), so the game reads its
 * content from plain files as on the desktop; its saves live in the private "data" folder.
 */
public class GamePlayer extends SDLActivity {
    private static final String TAG = "Torqueville";

    /** Read by the native side's plug-ins (the ad bridge needs the activity). */
    public static Activity currentActivity;

    private File assetsDir;
    private File dataDir;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        currentActivity = this;
        assetsDir = new File(getFilesDir(), "assets");
        dataDir = new File(getFilesDir(), "data");
        dataDir.mkdirs();
        try {
            unpackAssetsOnce();
        } catch (IOException e) {
            Log.e(TAG, "cannot unpack the assets: " + e);
        }
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        super.onDestroy();
        if (currentActivity == this) currentActivity = null;
    }

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    @Override
    protected String[] getArguments() {
        return new String[] {"--assets", assetsDir.getAbsolutePath(), "--data-dir", dataDir.getAbsolutePath(), "--gles"};
    }

    /** Sends a plug-in's message (handler name, one text) to a named scene object. */
    public static native void nativeSendMessage(String objectName, String handler, String text);

    /** Calls a method of a native plug-in instance (the ad bridge's classes forward here). */
    public static native Object nativeCall(String className, long instance, String method, Object[] args);

    /** Makes a native plug-in instance for a Java-side object; returns its handle. */
    public static native long nativeConstruct(String className, Object[] args);

    private void unpackAssetsOnce() throws IOException {
        File stamp = new File(assetsDir, ".version");
        String version;
        try {
            version = String.valueOf(getPackageManager().getPackageInfo(getPackageName(), 0).lastUpdateTime);
        } catch (android.content.pm.PackageManager.NameNotFoundException e) {
            version = "unknown";
        }
        if (stamp.isFile() && version.equals(readSmall(stamp))) return;
        copyTree(getAssets(), "", assetsDir);
        try (OutputStream out = new FileOutputStream(stamp)) {
            out.write(version.getBytes("UTF-8"));
        }
    }

    private static void copyTree(AssetManager am, String path, File target) throws IOException {
        String[] children = am.list(path);
        if (children == null || children.length == 0) {
            target.getParentFile().mkdirs();
            try (InputStream in = am.open(path); OutputStream out = new FileOutputStream(target)) {
                byte[] buf = new byte[65536];
                for (int n; (n = in.read(buf)) > 0;) out.write(buf, 0, n);
            }
            return;
        }
        target.mkdirs();
        for (String child : children) copyTree(am, path.isEmpty() ? child : path + "/" + child, new File(target, child));
    }

    private static String readSmall(File f) {
        try (InputStream in = new java.io.FileInputStream(f)) {
            byte[] buf = new byte[64];
            int n = in.read(buf);
            return n > 0 ? new String(buf, 0, n, "UTF-8") : "";
        } catch (IOException e) {
            return "";
        }
    }
}
