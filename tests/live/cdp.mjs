// A small client of Chromium's DevTools protocol over one WebSocket to the
// browser target (Node's WebSocket, --experimental-websocket on Node 20),
// and waits on conditions with a guard against a hang.

// How long a wait may last before the check fails: a guard against a hang,
// far above what a loaded machine needs, not a measure of speed.
export const HANG_GUARD_MS = 120000;

export async function waitFor(what, probe) {
  const deadline = Date.now() + HANG_GUARD_MS;
  let last;
  for (;;) {
    last = await probe();
    if (last) return last;
    if (Date.now() > deadline) throw new Error(`gave up waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export class DevTools {
  static async connect(url) {
    const socket = new WebSocket(url);
    await new Promise((resolve, reject) => {
      socket.addEventListener('open', resolve, { once: true });
      socket.addEventListener('error', () => reject(new Error(`cannot reach ${url}`)),
        { once: true });
    });
    return new DevTools(socket);
  }

  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.replies = new Map();
    this.listeners = new Set();
    socket.addEventListener('message', (message) => {
      const data = JSON.parse(message.data);
      if (data.id !== undefined) {
        const reply = this.replies.get(data.id);
        this.replies.delete(data.id);
        if (!reply) return;
        if (data.error) reply.reject(new Error(`${reply.method}: ${data.error.message}`));
        else reply.resolve(data.result);
        return;
      }
      for (const listener of [...this.listeners]) listener(data);
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.replies.set(id, { method, resolve, reject });
      this.socket.send(JSON.stringify(message));
    });
  }

  // The first event of |sessionId| that |pick| maps to something truthy.
  nextEvent(sessionId, pick) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.listeners.delete(listener);
        reject(new Error('gave up waiting for an event'));
      }, HANG_GUARD_MS);
      const listener = (event) => {
        if (event.sessionId !== sessionId) return;
        const picked = pick(event);
        if (!picked) return;
        clearTimeout(timer);
        this.listeners.delete(listener);
        resolve(picked);
      };
      this.listeners.add(listener);
    });
  }

  // The page target that |matches| its target info, once there is one, and a
  // session with it.
  async attach(what, matches) {
    const target = await waitFor(what, async () => {
      const { targetInfos } = await this.send('Target.getTargets');
      return targetInfos.find((info) => info.type === 'page' && matches(info));
    });
    const { sessionId } = await this.send('Target.attachToTarget',
      { targetId: target.targetId, flatten: true });
    return { targetId: target.targetId, sessionId };
  }

  // The value of |expression| in the page's main world, awaited.
  async evaluate(sessionId, expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true }, sessionId);
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ??
        exceptionDetails.text}`);
    }
    return result.value;
  }

  close() {
    this.socket.close();
  }
}
