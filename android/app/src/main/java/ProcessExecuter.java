import android.os.Handler;
import android.os.Looper;
import android.util.Log;

/**
 * The ANR monitor: a watchdog thread posts a tick to the main looper every second and logs a
 * warning when the main thread has not run it for five seconds (the system's own ANR limit for
 * input). Lives in the default package: the native side finds it as "ProcessExecuter".
 */
public final class ProcessExecuter {
    private static final long TICK_MS = 1000, LIMIT_MS = 5000;
    private static Thread watchdog;
    private static volatile long lastBeat;

    private ProcessExecuter() {}

    public static synchronized void create() {
        lastBeat = System.currentTimeMillis();
    }

    public static synchronized void start() {
        if (watchdog != null) return;
        final Handler main = new Handler(Looper.getMainLooper());
        watchdog = new Thread(() -> {
            boolean warned = false;
            while (!Thread.currentThread().isInterrupted()) {
                main.post(() -> lastBeat = System.currentTimeMillis());
                try {
                    Thread.sleep(TICK_MS);
                } catch (InterruptedException e) {
                    return;
                }
                long stalled = System.currentTimeMillis() - lastBeat;
                if (stalled > LIMIT_MS && !warned) {
                    Log.w("Torqueville", "ANR: the main thread has not run for " + stalled + " ms");
                    warned = true;
                } else if (stalled <= LIMIT_MS) {
                    warned = false;
                }
            }
        }, "ProcessExecuter");
        watchdog.setDaemon(true);
        watchdog.start();
    }
}
