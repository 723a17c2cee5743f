// Static servers on a free port of 127.0.0.1: python3's, and one like it that
// also counts the bytes it sends.
import { spawn } from "node:child_process";

// Waits for the server's line "port N"; resolves to the server, its origin and
// a close() that stops it (again and again, harmlessly).
function served(server, name) {
  let seen = "";
  server.stdout.on("data", (chunk) => {
    seen += chunk;
  });
  const close = () => {
    if (server.exitCode === null && server.signalCode === null) {
      server.kill();
    }
  };
  return new Promise((resolve, reject) => {
    const poll = setInterval(() => {
      const found = /port (\d+)/.exec(seen);
      if (found) {
        clearInterval(poll);
        resolve({ server, origin: `http://127.0.0.1:${found[1]}`, close, output: () => seen });
      }
    }, 20);
    server.on("exit", () => {
      clearInterval(poll);
      reject(new Error(`${name} ended at once`));
    });
  });
}

// python3's static server serving `root`.
export function startServer(root) {
  return served(spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "0"], {
    cwd: root, stdio: ["ignore", "pipe", "ignore"] }), "the static server");
}

// A static server like python3 -m http.server (no compression), which also
// counts the bytes it sends, headers included. Besides what startServer gives,
// sent() is the count after the last request the server has answered in full.
export async function startCountingServer(root) {
  const code = `
import http.server, sys, threading
lock = threading.Lock()
class Counting:
    def __init__(self, out): self.out = out
    def write(self, data):
        global sent
        with lock:
            sent += len(data)
        return self.out.write(data)
    def __getattr__(self, name): return getattr(self.out, name)
class Handler(http.server.SimpleHTTPRequestHandler):
    def setup(self):
        super().setup()
        self.wfile = Counting(self.wfile)
    def log_request(self, code='-', size='-'):
        print('request', self.path, flush=True)
    def finish(self):
        super().finish()
        with lock:
            print('sent', sent, flush=True)
sent = 0
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
print('port', server.server_address[1], flush=True)
server.serve_forever()
`;
  const counting = await served(spawn("python3", ["-u", "-c", code], { cwd: root,
    stdio: ["ignore", "pipe", "ignore"] }), "the counting server");
  counting.sent = () => {
    const counts = [...counting.output().matchAll(/^sent (\d+)/gm)];
    return counts.length === 0 ? 0 : Number(counts[counts.length - 1][1]);
  };
  return counting;
}
