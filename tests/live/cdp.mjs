// A small client of Chromium's DevTools protocol over one WebSocket to the
// browser target, and waits on conditions with a guard against a hang. The
// WebSocket is our own minimal client on node:net: Node has none built in
// before version 22, and Debian 12's is 18.
import crypto from 'node:crypto';
import net from 'node:net';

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
    return new DevTools(await WebSocketClient.open(url));
  }

  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.replies = new Map();
    this.listeners = new Set();
    socket.onMessage = (text) => {
      const data = JSON.parse(text);
      if (data.id !== undefined) {
        const reply = this.replies.get(data.id);
        this.replies.delete(data.id);
        if (!reply) return;
        if (data.error) reply.reject(new Error(`${reply.method}: ${data.error.message}`));
        else reply.resolve(data.result);
        return;
      }
      for (const listener of [...this.listeners]) listener(data);
    };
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

// A WebSocket client for text messages on a ws:// URL (loopback here).
class WebSocketClient {
  static open(url) {
    const { hostname, port, pathname, search } = new URL(url);
    const key = crypto.randomBytes(16).toString('base64');
    return new Promise((resolve, reject) => {
      const socket = net.connect(Number(port), hostname);
      socket.once('error', (error) => reject(new Error(`cannot reach ${url}: ${error.message}`)));
      socket.once('connect', () => socket.write(`GET ${pathname}${search} HTTP/1.1\r\n` +
        `Host: ${hostname}:${port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n` +
        `Sec-WebSocket-Key: ${key}\r\nSec-WebSocket-Version: 13\r\n\r\n`));
      let buffer = Buffer.alloc(0);
      const onHandshake = (chunk) => {
        buffer = Buffer.concat([buffer, chunk]);
        const end = buffer.indexOf('\r\n\r\n');
        if (end < 0) return;
        socket.off('data', onHandshake);
        if (!/^HTTP\/1\.1 101/.test(buffer.subarray(0, end).toString())) {
          reject(new Error(`${url} refused the WebSocket`));
          socket.destroy();
          return;
        }
        const client = new WebSocketClient(socket);
        resolve(client);
        client.receive(buffer.subarray(end + 4));
      };
      socket.on('data', onHandshake);
    });
  }

  constructor(socket) {
    this.socket = socket;
    this.pending = Buffer.alloc(0);
    this.parts = [];
    this.onMessage = () => {};
    socket.on('data', (chunk) => this.receive(chunk));
  }

  // Frames from the server are not masked; a message may come in pieces.
  receive(chunk) {
    this.pending = Buffer.concat([this.pending, chunk]);
    for (;;) {
      if (this.pending.length < 2) return;
      const fin = (this.pending[0] & 0x80) !== 0;
      const opcode = this.pending[0] & 0x0f;
      let length = this.pending[1] & 0x7f;
      let offset = 2;
      if (length === 126) {
        if (this.pending.length < 4) return;
        length = this.pending.readUInt16BE(2);
        offset = 4;
      } else if (length === 127) {
        if (this.pending.length < 10) return;
        length = Number(this.pending.readBigUInt64BE(2));
        offset = 10;
      }
      if (this.pending.length < offset + length) return;
      const payload = this.pending.subarray(offset, offset + length);
      this.pending = this.pending.subarray(offset + length);
      if (opcode === 0x8) {
        this.socket.end();
        return;
      }
      if (opcode === 0x9) {
        this.sendFrame(0xa, payload);
        continue;
      }
      if (opcode !== 0x0 && opcode !== 0x1) continue;
      this.parts.push(payload);
      if (!fin) continue;
      const text = Buffer.concat(this.parts).toString('utf8');
      this.parts = [];
      this.onMessage(text);
    }
  }

  // Frames from a client are masked.
  sendFrame(opcode, payload) {
    const mask = crypto.randomBytes(4);
    const length = payload.length;
    const header = length < 126 ? Buffer.alloc(2) : Buffer.alloc(length < 65536 ? 4 : 10);
    header[0] = 0x80 | opcode;
    if (length < 126) {
      header[1] = 0x80 | length;
    } else if (length < 65536) {
      header[1] = 0x80 | 126;
      header.writeUInt16BE(length, 2);
    } else {
      header[1] = 0x80 | 127;
      header.writeBigUInt64BE(BigInt(length), 2);
    }
    const masked = Buffer.from(payload);
    for (let i = 0; i < masked.length; ++i) masked[i] ^= mask[i % 4];
    this.socket.write(Buffer.concat([header, mask, masked]));
  }

  send(text) {
    this.sendFrame(0x1, Buffer.from(text, 'utf8'));
  }

  close() {
    this.socket.end();
  }
}
