// The browser build in a real browser: Debian's Chromium (SwiftShader for WebGL 2), driven by
// playwright-core as a phone (390x844, touch). It serves build/web/page on the loopback address, taps
// START, drags to steer, checks that frames advance and that the picture is not blank, hides the page
// (no steps) and shows it again, lets the bot finish a level, reloads, and checks that the level
// carried over (IndexedDB); records sessions on the page (?record=1: the bot's level, then taps, drags,
// back and a hidden page) and replays each natively to the page's own events; replays a native recording
// on the page (?replay=) to the native session's events while its own taps do nothing and IndexedDB stays
// as it was, and sees recordings it must refuse refused with their reason; then loads the sample
// promotion from the same server (?promo=) and sees it shown, and a data file past its cap dropped. It
// prints the figures (sizes, time to the first frame, frame times, recording sizes) and ends with
// "N passed, N failed".
// The page's files come from the project's own server (scripts/serve.py, compressed); last, a first
// visit from it over a slow link (network emulation) gives the bytes over the wire and the time to START.
// Usage: node tests/web/browser_test.mjs [PAGE_DIR]   (default build/web/page)
// The native build replays and makes recordings: SNACKLINE_NATIVE (default build/release/src/snackline).
// SNACKLINE_DPR sets the device pixel ratio (default 1: SwiftShader's cost grows with the pixels, and
// CI has two cores).
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync, spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = path.resolve(process.argv[2] || path.join(root, 'build/web/page'));
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream' };
const kPhone = { width: 390, height: 844 };
const nativeGame = process.env.SNACKLINE_NATIVE || path.join(root, 'build/release/src/snackline');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'snackline-web-'));  // recordings, served as /recordings/
let passed = 0, failed = 0;

function check(ok, what) {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  return ok;
}

// The test's server on 127.0.0.1 (a free port): the page's own files come from the project's server
// (pageServer, passed through as they are); /promo_sample/ serves the sample promotion,
// /recordings/ the test's own recordings,
// and /endless.json a body that streams on, without a length, far past the data file's cap (whether the
// page dropped it before its end is kept in server.endlessCut), and /before.html a page to come from.
function serve(pageServer) {
  const mounts = [['/promo_sample/', path.join(root, 'content/promo_sample')], ['/recordings/', work]];
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
    if (name === '/endless.json') { streamEndless(res, server); return; }
    if (name === '/before.html') {
      res.writeHead(200, { 'Content-Type': 'text/html' });
      res.end('<!doctype html><title>before</title><p>the page before the game</p>');
      return;
    }
    if (!mounts.some(([p]) => name.startsWith(p))) { passToPageServer(req, res, pageServer); return; }
    const [prefix, base] = mounts.find(([p]) => name.startsWith(p));
    const file = path.join(base, path.normalize(name.slice(prefix.length - 1)));
    if (!file.startsWith(base) || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); res.end(); return; }
    const body = fs.readFileSync(file);
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                         'Content-Length': body.length, 'Cache-Control': 'no-store' });
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The project's own server for the page (scripts/serve.py, as `scripts/web.sh serve` runs it) on a free
// port: resolves to { url, port, child } once it listens.
function startPageServer(dir) {
  const child = spawn('python3', [path.join(root, 'scripts/serve.py'), dir, '--port', '0', '--quiet'],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    child.once('exit', (code) => reject(new Error(`scripts/serve.py ended (${code})`)));
    child.stdout.once('data', (line) => {
      const m = /serving (http:\/\/[^/]+)\//.exec(String(line));
      if (!m) { reject(new Error(`scripts/serve.py: ${line}`)); return; }
      resolve({ url: m[1], port: Number(new URL(m[1]).port), child });
    });
  });
}

// One request handed to the project's server and its answer handed back untouched (status, headers and
// the body as it was encoded).
function passToPageServer(req, res, pageServer) {
  const ahead = http.request({ host: '127.0.0.1', port: pageServer.port, method: req.method, path: req.url, headers: req.headers },
                             (answer) => { res.writeHead(answer.statusCode, answer.headers); answer.pipe(res); });
  ahead.on('error', () => { if (!res.headersSent) res.writeHead(502); res.end(); });
  req.pipe(ahead);
}

// 64 MiB (more than the loopback's buffers hold) in 16 KiB pieces, each once the last has drained; stops
// when the page drops the transfer.
function streamEndless(res, server) {
  res.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' });
  const piece = Buffer.alloc(16 << 10, 0x20);
  let sent = 0;
  res.on('close', () => { if (!res.writableFinished) server.endlessCut = true; });
  const more = () => {
    while (sent < 4096 && !res.destroyed) {
      sent++;
      if (!res.write(piece)) { res.once('drain', more); return; }
    }
    if (!res.destroyed) res.end();
  };
  more();
}

// The page on a server of its own, for the app part: an origin of its own, so its service worker starts
// from nothing and leaves the other parts' pages alone. app.down drops every request, as a network that
// is gone does; app.next serves the page as a new build would (a worker with another cache name, an
// index.html with a mark of its own); app.requests counts what it was asked.
const kAppTypes = { ...kTypes, '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
function serveApp(dir) {
  const app = http.createServer((req, res) => {
    app.requests++;
    if (app.down) { req.socket.destroy(); return; }
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
    if (name === '/before.html') {
      res.writeHead(200, { 'Content-Type': 'text/html' });
      res.end('<!doctype html><title>before</title><p>the page before the game</p>');
      return;
    }
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); res.end(); return; }
    let body = fs.readFileSync(file);
    if (app.next && name === '/sw.js') body = Buffer.from(body.toString().replace(/(const kCache = 'snackline-[^']*)'/, "$1-next'"));
    if (app.next && name === '/index.html') body = Buffer.from(body.toString().replace('</body>', '<div id="next-build"></div></body>'));
    res.writeHead(200, { 'Content-Type': kAppTypes[path.extname(file)] || 'application/octet-stream',
                         'Content-Length': body.length, 'Cache-Control': 'no-store' });
    res.end(body);
  });
  app.requests = 0;
  return new Promise((resolve) => app.listen(0, '127.0.0.1', () => resolve(app)));
}

// Distinct colours among the pixels of a PNG (8-bit RGB or RGBA, not interlaced), sampled on a grid.
function pngColours(buffer) {
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buffer.length) {
    const len = buffer.readUInt32BE(at), type = buffer.toString('latin1', at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') { width = data.readUInt32BE(0); height = data.readUInt32BE(4); channels = data[9] === 6 ? 4 : 3; }
    if (type === 'IDAT') idat.push(data);
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? px[y * stride + x - channels] : 0, b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      px[y * stride + x] = (line[x] + pred) & 255;
    }
  }
  const colours = new Set();
  for (let y = 0; y < height; y += 7)
    for (let x = 0; x < width; x += 7) {
      const i = y * stride + x * channels;
      colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    }
  return colours.size;
}

// CPU seconds used so far by a process and its descendants (Linux /proc; clock ticks of 1/100 s).
function treeCpuSeconds(rootPid) {
  const stats = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const text = fs.readFileSync(`/proc/${name}/stat`, 'latin1');
      const f = text.slice(text.lastIndexOf(')') + 2).split(' ');  // fields from the state on
      stats.set(Number(name), { ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) + Number(f[13]) + Number(f[14]) });
    } catch { /* gone meanwhile */ }
  }
  let ticks = 0;
  for (const [pid, s] of stats) {
    for (let p = pid; p > 1 && stats.has(p); p = stats.get(p).ppid)
      if (p === rootPid) { ticks += s.ticks; break; }
  }
  return ticks / 100;
}

function percentile(values, p) {
  const s = [...values].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(p * s.length))] : NaN;
}

// A page of the game with its events stream collected from the console (parsed, and as the lines were).
async function openGame(context, query) {
  const page = await context.newPage();
  const events = [];
  const lines = [];
  const errors = [];
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{"t":')) { try { events.push(JSON.parse(text)); lines.push(text); } catch { /* a partial line */ } }
    else if (m.type() === 'error') errors.push(text);
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${context.baseUrl}/?${query}`);
  return { page, events, lines, errors };
}

// The events of a stream up to and including frame `last`, without its log lines (one names the data
// folder, which differs between a session and its replay).
function eventsUpTo(lines, last = Infinity) {
  return lines.filter((l) => { const e = JSON.parse(l); return e.type !== 'log' && e.frame <= last; });
}

// The native build, headless; its events stream as lines.
function nativeRun(args, eventsFile) {
  execFileSync(nativeGame, ['--headless', '--content', path.join(root, 'content'), '--events', eventsFile, ...args],
               { stdio: ['ignore', 'ignore', 'pipe'] });
  return fs.readFileSync(eventsFile, 'utf8').split('\n').filter((l) => l);
}

// The page's recording of its session so far (snacklineRecording()), and where it ends.
async function takeRecording(page) {
  const text = await page.evaluate(async () => { const blob = snacklineRecording(); return blob && blob.text(); });
  const lines = (text || '').trimEnd().split('\n');
  const end = JSON.parse(lines[lines.length - 1] || '{}');
  return { text, header: JSON.parse(lines[0] || '{}'), end };
}

// Replays the page's recording natively and checks it gives the page's own events up to its end frame.
async function replaysNatively(game, taken, name, what) {
  await game.page.waitForTimeout(300);  // the console's last lines reach the test
  const file = path.join(work, `${name}.rec`);
  fs.writeFileSync(file, taken.text);
  let replayed = [];
  try { replayed = eventsUpTo(nativeRun(['--replay', file], path.join(work, `${name}-replay.jsonl`))); }
  catch (e) { console.log(String(e.stderr || e)); }
  const played = eventsUpTo(game.lines, taken.end.end);
  let at = 0;
  while (at < played.length && played[at] === replayed[at]) at++;
  check(played.length > 0 && at === played.length && replayed.length === played.length,
        `${what} replays natively to the page's own ${played.length} events` +
        (at < Math.max(played.length, replayed.length) ? ` (they part at event ${at}: page ${played[at]} | native ${replayed[at]})` : ''));
  return taken.text.length / Math.max(taken.end.seconds / 60, 1e-9);
}

// What IndexedDB holds of the page's data folder: every file with its time and bytes.
async function savedProgress(context) {
  const page = await context.newPage();
  await page.goto(`${context.baseUrl}/before.html`);
  const rows = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(String(open.error));
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve([]); return; }
      const out = [];
      db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor().onsuccess = (e) => {
        const c = e.target.result;
        if (!c) { db.close(); resolve(out); return; }
        const v = c.value;
        out.push([String(c.key), v.timestamp ? new Date(v.timestamp).getTime() : 0, v.mode,
                  v.contents ? Array.from(v.contents).join(',') : '']);
        c.continue();
      };
    };
  }));
  await page.close();
  return rows;
}

// Makes the page's document hidden or shown again, as a switch of tabs does.
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    if (h) {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Waits (in page frames, never longer than the limit) until the predicate over the events holds.
async function waitFor(game, what, predicate, limitMs) {
  const start = Date.now();
  while (Date.now() - start < limitMs) {
    if (predicate(game.events)) return true;
    await game.page.waitForTimeout(100);
  }
  return check(false, `${what} (not within ${limitMs / 1000} s)`);
}

async function touch(cdp, type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}

const pageServer = await startPageServer(pageDir);
const server = await serve(pageServer);
const baseUrl = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
});
const figures = {};
try {
  const context = await browser.newContext({ viewport: kPhone, deviceScaleFactor: Number(process.env.SNACKLINE_DPR || 1), isMobile: true, hasTouch: true });
  context.baseUrl = baseUrl;
  const area = { y: (kPhone.height - kPhone.width * 16 / 9) / 2, h: kPhone.width * 16 / 9 };
  const atRef = (rx, ry) => ({ x: kPhone.width * rx, y: area.y + area.h * ry });

  // 1. A seeded run played by touch.
  let game = await openGame(context, 'seed=7&events=1');
  const cdp = await context.newCDPSession(game.page);
  // The level is laid out and its start panel up (level_start comes only when the runner sets off).
  await waitFor(game, 'the level is set up', (ev) => ev.some((e) => e.type === 'state' && e.state === 'IDLE'), 60000);
  figures.firstFrameMs = await game.page.evaluate(() => Snackline.firstFrameMs);
  check(await game.page.evaluate(() => !!document.querySelector('#canvas').getContext), 'the page has its canvas');
  await game.page.waitForTimeout(500);  // the start panel's buttons fade in
  const start = atRef(0.5, 0.729);
  await touch(cdp, 'touchStart', start.x, start.y);
  await touch(cdp, 'touchEnd', start.x, start.y);
  check(await waitFor(game, 'START begins the run', (ev) => ev.some((e) => e.type === 'state' && e.state === 'PLAY'), 10000) &&
        game.events.some((e) => e.type === 'level_start' && e.level === 1), 'tapping START begins the run at level 1');
  const framesBefore = await game.page.evaluate(() => Snackline.frame);
  const drag = atRef(0.5, 0.8);
  await touch(cdp, 'touchStart', drag.x, drag.y);
  for (let i = 1; i <= 20; i++) {
    await touch(cdp, 'touchMove', drag.x + Math.sin(i / 3) * 120, drag.y);
    await game.page.waitForTimeout(50);
  }
  await touch(cdp, 'touchEnd', drag.x, drag.y);
  await game.page.evaluate(() => { Snackline.frameMs.length = 0; Snackline.frameGapMs.length = 0; });
  await game.page.waitForTimeout(5000);
  const framesAfter = await game.page.evaluate(() => Snackline.frame);
  check(framesAfter > framesBefore + 60, `frames advance while steering (${framesBefore} -> ${framesAfter})`);
  const times = await game.page.evaluate(() => ({ cpu: Snackline.frameMs.slice(), gap: Snackline.frameGapMs.slice() }));
  figures.cpuMedianMs = percentile(times.cpu, 0.5);
  figures.cpuP99Ms = percentile(times.cpu, 0.99);
  figures.gapMedianMs = percentile(times.gap, 0.5);
  figures.gapP99Ms = percentile(times.gap, 0.99);
  figures.framesPerSecond = times.cpu.length / 5;
  check(game.events.some((e) => e.type === 'item_joined'), 'steering through food gathers it');
  const shot = await game.page.screenshot();
  fs.writeFileSync(path.join(pageDir, '..', 'browser-run.png'), shot);
  const colours = pngColours(shot);
  check(colours > 50, `the screenshot of the run is not blank (${colours} colours)`);
  // The phone's back gesture pauses the run: the page stays, frames are drawn, game time stands still;
  // a second back resumes it.
  await game.page.goBack();
  await game.page.waitForTimeout(300);
  const pausedAt = await game.page.evaluate(() => ({ t: Snackline.gameTime, f: Snackline.frame }));
  await game.page.waitForTimeout(1000);
  const pausedEnd = await game.page.evaluate(() => ({ t: Snackline.gameTime, f: Snackline.frame, url: location.href }));
  check(pausedEnd.f > pausedAt.f + 10 && pausedEnd.t === pausedAt.t && pausedEnd.url.startsWith(baseUrl),
        `back pauses the run and stays on the page (game time ${pausedAt.t} -> ${pausedEnd.t}, frames ${pausedAt.f} -> ${pausedEnd.f})`);
  await game.page.goBack();
  await game.page.waitForTimeout(500);
  const resumed = await game.page.evaluate(() => Snackline.gameTime);
  check(resumed > pausedEnd.t, `a second back resumes it (game time ${pausedEnd.t} -> ${resumed})`);
  // Hidden (as when the player switches tabs): no steps; shown again, the hidden time is not stepped.
  await setHidden(game.page, true);
  const hiddenAt = await game.page.evaluate(() => Snackline.frame);
  await game.page.waitForTimeout(1500);
  const hiddenEnd = await game.page.evaluate(() => Snackline.frame);
  check(hiddenEnd - hiddenAt <= 1, `a hidden page does not step (${hiddenAt} -> ${hiddenEnd})`);
  const shownAt = Date.now();
  await setHidden(game.page, false);
  await game.page.waitForTimeout(1000);
  const shownFrames = (await game.page.evaluate(() => Snackline.frame)) - hiddenEnd;
  const shownLimit = ((Date.now() - shownAt) / 1000) * 60 + 8;
  check(shownFrames > 10 && shownFrames <= shownLimit,
        `shown again it goes on, without making up the hidden time (${shownFrames} frames, at most ${shownLimit.toFixed(0)})`);
  check(game.errors.length === 0, `no page errors${game.errors.length ? ': ' + game.errors.slice(0, 3).join(' | ') : ''}`);
  await game.page.close();

  // 1b. Back on the start panel leaves the game for the page the player came from; during a run it
  // pauses and resumes, and the presses do not pile entries onto the history.
  {
    const page = await context.newPage();
    const before = { page, events: [], errors: [] };
    page.on('console', (m) => {
      if (m.text().startsWith('{"t":')) { try { before.events.push(JSON.parse(m.text())); } catch { /* partial */ } }
    });
    await page.goto(`${baseUrl}/before.html`);
    await page.goto(`${baseUrl}/?seed=7&events=1`);
    await waitFor(before, 'the start panel', (ev) => ev.some((e) => e.type === 'state' && e.state === 'IDLE'), 60000);
    await page.waitForTimeout(500);
    const cdp1 = await context.newCDPSession(page);
    await touch(cdp1, 'touchStart', start.x, start.y);
    await touch(cdp1, 'touchEnd', start.x, start.y);
    await waitFor(before, 'the run', (ev) => ev.some((e) => e.type === 'state' && e.state === 'PLAY'), 10000);
    const entries = await page.evaluate(() => history.length);
    for (let i = 0; i < 4; i++) { await page.goBack(); await page.waitForTimeout(300); }
    const during = await page.evaluate(() => ({ n: history.length, url: location.href }));
    check(during.url.startsWith(`${baseUrl}/?`) && during.n === entries,
          `back during a run stays on the page without new history entries (${entries} -> ${during.n})`);
    // Home: the level starts again on its start panel, where back leaves.
    before.events.length = 0;
    await page.goBack();  // pauses
    await page.waitForTimeout(300);
    const home = atRef(0.5, 1080 / 1920);  // the pause panel's HOME
    await touch(cdp1, 'touchStart', home.x, home.y);
    await touch(cdp1, 'touchEnd', home.x, home.y);
    await page.waitForTimeout(300);
    const yes = atRef(330 / 1080, 1110 / 1920);  // LEAVE THIS RUN? YES
    await touch(cdp1, 'touchStart', yes.x, yes.y);
    await touch(cdp1, 'touchEnd', yes.x, yes.y);
    await waitFor(before, 'the start panel again', (ev) => ev.some((e) => e.type === 'state' && e.state === 'IDLE'), 10000);
    await page.waitForTimeout(500);
    await page.goBack();
    const left = await page.waitForURL((u) => u.pathname === '/before.html', { timeout: 5000 })
      .then(() => true, () => false);
    check(left, `back on the start panel leaves for the page before (now ${page.url()})`);
    await page.close();
  }

  // 2. The bot finishes a level; the save reaches IndexedDB. The page records the session, and its
  // recording replays natively to the page's events.
  game = await openGame(context, 'seed=7&events=1&autoplay=1&speed=4&record=1');
  const saved = await waitFor(game, 'the bot finishes level 1 and it is saved',
                              (ev) => ev.some((e) => e.type === 'level_complete' && e.level === 1) &&
                                      ev.some((e) => e.type === 'save' && e.ok), 180000);
  check(saved, 'the bot finishes level 1 and the progress is saved');
  const synced = await game.page.waitForFunction(() => Snackline.syncs() > 0, null, { timeout: 10000 })
    .then(() => true, () => false);
  check(synced, 'the save is written through to IndexedDB');
  const botRecording = await takeRecording(game.page);
  check(botRecording.header.backend === 'browser' && botRecording.end.quit === false,
        `the bot's session is recorded with the page as its backend (${botRecording.header.backend}, ${botRecording.end.end} frames)`);
  figures.botRecordingPerMinute = await replaysNatively(game, botRecording, 'browser-bot', "the bot's level recorded on the page");

  // 3. A reload continues at level 2.
  await game.page.reload();
  game.events.length = 0;
  await waitFor(game, 'the reloaded page sets up a level', (ev) => ev.some((e) => e.type === 'level_start'), 60000);
  const level = game.events.find((e) => e.type === 'level_start');
  check(level && level.level === 2, `after a reload the game goes on at level 2 (level ${level && level.level})`);
  await game.page.close();

  // 5. A session played by touch and recorded on the page (?record=1): START, a drag, back twice (pause,
  // resume), the page hidden and shown; its recording replays natively to the page's own events, and the
  // page's link saves it as a file.
  let touchSession = [];
  {
    game = await openGame(context, 'seed=9&events=1&record=1');
    const cdp5 = await context.newCDPSession(game.page);
    await waitFor(game, 'the recorded page sets up its level', (ev) => ev.some((e) => e.type === 'state' && e.state === 'IDLE'), 60000);
    check(await game.page.evaluate(() => Snackline.recording && typeof snacklineRecording === 'function'),
          'the recording page offers snacklineRecording()');
    const link = await game.page.evaluate(() => {
      const el = document.getElementById('save-recording'), r = el.getBoundingClientRect();
      return { shown: getComputedStyle(el).display !== 'none', top: r.top, bottom: r.bottom };
    });
    check(link.shown && link.top >= area.y + area.h - 0.5 && link.bottom <= kPhone.height + 0.5,
          `the link that saves the recording sits in the bar below the game (${link.top.toFixed(0)} to ${link.bottom.toFixed(0)} px)`);
    await game.page.waitForTimeout(500);
    await touch(cdp5, 'touchStart', start.x, start.y);
    await touch(cdp5, 'touchEnd', start.x, start.y);
    await waitFor(game, 'the recorded run', (ev) => ev.some((e) => e.type === 'state' && e.state === 'PLAY'), 10000);
    await touch(cdp5, 'touchStart', drag.x, drag.y);
    for (let i = 1; i <= 15; i++) {
      await touch(cdp5, 'touchMove', drag.x + Math.sin(i / 2) * 140, drag.y - i);
      await game.page.waitForTimeout(40);
    }
    await touch(cdp5, 'touchEnd', drag.x, drag.y);
    await game.page.goBack();
    await game.page.waitForTimeout(400);
    await game.page.goBack();
    await game.page.waitForTimeout(400);
    await setHidden(game.page, true);
    await game.page.waitForTimeout(300);
    await setHidden(game.page, false);
    await game.page.waitForTimeout(1500);
    const taken = await takeRecording(game.page);
    check(/\["back",1\]/.test(taken.text) && /\["pause",1\]/.test(taken.text) && /\["focus",0\]/.test(taken.text),
          'the recording holds the back gestures, the page hidden and its lost focus');
    check(!!taken.header.files && 'userData.save' in taken.header.files,
          'the recording starts from the progress the page had (its save file)');
    figures.touchRecordingPerMinute = await replaysNatively(game, taken, 'browser-touch', 'the session played by touch');
    touchSession = eventsUpTo(game.lines, taken.end.end);
    const [download] = await Promise.all([game.page.waitForEvent('download', { timeout: 10000 }),
                                          game.page.click('#save-recording')]).catch(() => [null]);
    const saved = download ? fs.readFileSync(await download.path(), 'utf8') : '';
    check(saved.startsWith('{') && JSON.parse(saved.split('\n')[0]).recording === 'snackline',
          `the link saves the recording as a file (${download ? download.suggestedFilename() : 'no download'})`);
    check(game.errors.length === 0, `no page errors while recording${game.errors.length ? ': ' + game.errors.slice(0, 3).join(' | ') : ''}`);
    await game.page.close();
  }

  // 6. A native recording replayed on the page (?replay=): from the save it was recorded with (level 4), at
  // its pace (eight times here), to the native session's own events while the player's taps and keys do
  // nothing; it ends with its note over its last frame, and the page's progress in IndexedDB (level 2)
  // is neither read nor written.
  {
    const dir = path.join(work, 'native-data');
    nativeRun(['--seed', '3', '--autoplay', '3', '--data-dir', dir], path.join(work, 'native-before.jsonl'));
    const session = eventsUpTo(nativeRun(['--seed', '7', '--autoplay', '1', '--data-dir', dir,
                                          '--record', path.join(work, 'native.rec')], path.join(work, 'native.jsonl')));
    await new Promise((resolve) => setTimeout(resolve, 500));  // the closed page's last write settles
    const before = await savedProgress(context);
    game = await openGame(context, 'replay=/recordings/native.rec&events=1&speed=8');
    const cdp6 = await context.newCDPSession(game.page);
    const startedAt = Date.now();
    let pokes = 0;
    while (Date.now() - startedAt < 120000 && !(await game.page.evaluate(() => Snackline.replayEnded))) {
      await touch(cdp6, 'touchStart', start.x, start.y);
      await touch(cdp6, 'touchEnd', start.x, start.y);
      if (pokes++ % 4 === 0) await game.page.keyboard.press('Escape');
      await game.page.waitForTimeout(250);
    }
    const ended = await game.page.evaluate(() => Snackline.replayEnded);
    check(!!ended, `the replay comes to its end (frame ${ended && ended.frame}, ${((Date.now() - startedAt) / 1000).toFixed(1)} s)`);
    const played = eventsUpTo(game.lines);
    let at = 0;
    while (at < session.length && played[at] === session[at]) at++;
    check(at === session.length && played.length === session.length,
          `it gives the native session's ${session.length} events, ${pokes} taps and ${Math.ceil(pokes / 4)} Escapes of the player's ` +
          'notwithstanding' + (at < Math.max(played.length, session.length) ? ` (they part at event ${at}: page ${played[at]} | native ${session[at]})` : ''));
    const firstLevel = game.events.find((e) => e.type === 'level_start');
    check(firstLevel && firstLevel.level === 4, `it plays from the recorded save (level ${firstLevel && firstLevel.level})`);
    const note = await game.page.evaluate(() => { const n = document.getElementById('note'); return getComputedStyle(n).display !== 'none' && n.textContent; });
    check(note && note.startsWith('REPLAY ENDED'), `the page says the replay ended (${note})`);
    const colours = pngColours(await game.page.screenshot());
    check(colours > 50, `its last frame stays on the page (${colours} colours)`);
    check(await game.page.evaluate(() => Snackline.syncs()) === 0, 'the replay writes nothing to IndexedDB');
    check(game.errors.length === 0, `no page errors in the replay${game.errors.length ? ': ' + game.errors.slice(0, 3).join(' | ') : ''}`);
    await game.page.close();
    // The page's own recording replays on the page too, and stops where it was taken, without a quit.
    game = await openGame(context, 'replay=/recordings/browser-touch.rec&events=1&speed=8');
    await game.page.waitForFunction(() => Snackline.replayEnded, null, { timeout: 60000 }).catch(() => {});
    await game.page.waitForTimeout(300);
    const again = eventsUpTo(game.lines);
    check(touchSession.length > 0 && JSON.stringify(again) === JSON.stringify(touchSession),
          `the session recorded by touch replays on the page to its ${touchSession.length} events (${again.length} now)`);
    await game.page.close();
    const after = await savedProgress(context);
    check(before.length > 0 && JSON.stringify(after) === JSON.stringify(before),
          `the page's own progress in IndexedDB is as it was (${before.map((r) => r[0]).join(', ')})`);

    // 7. Recordings the page must not replay show why, on the page and on the console.
    const original = fs.readFileSync(path.join(work, 'native.rec'), 'utf8');
    const [header, ...rest] = original.split('\n');
    const variant = (name, text) => { fs.writeFileSync(path.join(work, name), text); return `/recordings/${name}`; };
    const otherSite = `http://localhost:${server.address().port}/recordings/native.rec`;
    const refusals = [
      ['another site', otherSite, "is not on the page's own site"],
      ['not http', 'file:///etc/hostname', 'is not an http or https address'],
      ['missing', '/recordings/none.rec', 'the server answered 404'],
      ['another version', variant('version.rec', original.replace(/"version":"[^"]*"/, '"version":"0.0.0-other"')), 'recorded by version 0.0.0-other'],
      ['other content', variant('content.rec', original.replace(/"content":"[^"]*"/, '"content":"0000000000000000"')), 'other content'],
      ['the web used', variant('web.rec', [header, '{"f":0,"web":"https://promo.example/promotion.json"}', ...rest].join('\n')), 'over the web'],
      ['not a recording', '/index.html', 'cannot be read'],
    ];
    for (const [what, address, reason] of refusals) {
      const refused = await openGame(context, `replay=${encodeURIComponent(address)}`);
      const shown = await refused.page.waitForFunction(() => document.querySelector('#loading.failed'), null, { timeout: 30000 })
        .then(() => refused.page.evaluate(() => document.getElementById('status').textContent), () => '');
      check(shown.includes(reason) && refused.errors.some((e) => e.includes(reason)) && refused.events.length === 0,
            `a recording from ${what} is refused with its reason (${shown})`);
      await refused.page.close();
    }
  }
  await context.close();

  // 4. The cross-promotion from the loopback server: its data file and pictures are fetched and its
  // banner shows; a data file that streams on past its cap is dropped while it is read.
  figures.cpuBeforePromo = treeCpuSeconds(process.pid);
  const promoContext = await browser.newContext({ viewport: kPhone, isMobile: true, hasTouch: true });
  promoContext.baseUrl = baseUrl;
  // Pages the game opens are only noted: the test reaches no address but its own server.
  await promoContext.addInitScript(() => { window.opened = []; window.open = (url) => { window.opened.push(url); return null; }; });
  game = await openGame(promoContext, `seed=7&events=1&promo=${encodeURIComponent(baseUrl + '/promo_sample/promotion.json')}`);
  const webOk = (ev, ending) => ev.some((e) => e.type === 'web' && e.url.endsWith(ending) && e.outcome === 'ok');
  check(await waitFor(game, 'the data file is fetched', (ev) => webOk(ev, '/promotion.json'), 30000),
        'the promotion\'s data file is fetched over fetch()');
  check(await waitFor(game, 'the promotion shows', (ev) => ev.some((e) => e.type === 'promo' && e.event === 'shown'), 30000),
        `the promotion's banner or interstitial shows (${game.events.filter((e) => e.type === 'web').length} requests)`);
  check(webOk(game.events, '_banner.png'), 'its banner pictures are fetched');
  fs.writeFileSync(path.join(pageDir, '..', 'browser-promo.png'), await game.page.screenshot());
  const promoCdp = await promoContext.newCDPSession(game.page);
  const banner = atRef(0.5, 0.965);
  await touch(promoCdp, 'touchStart', banner.x, banner.y);
  await touch(promoCdp, 'touchEnd', banner.x, banner.y);
  const tapped = await waitFor(game, 'the banner takes a tap',
                               (ev) => ev.some((e) => e.type === 'promo' && e.format === 'banner' && e.event === 'tapped'), 10000);
  const opened = await game.page.evaluate(() => window.opened);
  check(tapped && opened.length === 1 && opened[0].includes('details?id=com.snackline.'),
        `a tap on the banner opens its game's store page (${opened.join(', ')})`);
  check(game.errors.length === 0, `no page errors with the promotion${game.errors.length ? ': ' + game.errors.slice(0, 3).join(' | ') : ''}`);
  await game.page.close();
  game = await openGame(promoContext, 'seed=7&events=1&promo=/endless.json');
  const big = await waitFor(game, 'the endless data file ends', (ev) => ev.some((e) => e.type === 'web'), 30000);
  const bigEvent = game.events.find((e) => e.type === 'web');
  check(big && bigEvent.outcome === 'too_large' && bigEvent.url === baseUrl + '/endless.json',
        `a data file past its cap ends too_large (${bigEvent && bigEvent.outcome}, ${bigEvent && bigEvent.bytes} bytes)`);
  await game.page.waitForTimeout(500);
  check(server.endlessCut === true, 'and the transfer is dropped before the server has sent it all');
  await game.page.close();
  await promoContext.close();
  // 8. Like a phone app: a normal load without console warnings (the engine's lines are console.log); the
  // audio context suspended while the page is hidden; the "turn your phone" card on a phone held sideways,
  // pausing the run, and none on a desktop window; the canvas at pixel ratio 3 held to twice its CSS size,
  // without multisampling from ratio 2 on; no vibration before the player's first gesture; and a browser without
  // WebAssembly tail calls or WebGL 2 told what it lacks, with nothing of the game downloaded.
  {
    // A page with every console message kept (the type too) from before its first line runs.
    const openWatched = async (context, query) => {
      const page = await context.newPage();
      const watched = { page, events: [], messages: [] };
      page.on('console', (m) => {
        const text = m.text();
        watched.messages.push({ type: m.type(), text });
        if (text.startsWith('{"t":')) { try { watched.events.push(JSON.parse(text)); } catch { /* partial */ } }
      });
      page.on('pageerror', (e) => watched.messages.push({ type: 'pageerror', text: String(e) }));
      await page.goto(`${baseUrl}/?${query}`);
      return watched;
    };
    const canvasState = (page) => page.evaluate(() => {
      const c = document.getElementById('canvas'), gl = c.getContext('webgl2');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight,
               antialias: !!(gl && gl.getContextAttributes().antialias),
               card: getComputedStyle(document.getElementById('turn')).display !== 'none' };
    });
    const idle = (ev) => ev.some((e) => e.type === 'state' && e.state === 'IDLE');

    const phone = await browser.newContext({ viewport: kPhone, isMobile: true, hasTouch: true });
    // Calls of navigator.vibrate are counted (and still made, so the browser may object on the console).
    await phone.addInitScript(() => {
      window.vibrations = 0;
      const real = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
      navigator.vibrate = (ms) => { window.vibrations++; return real ? real(ms) : false; };
    });
    let watched = await openWatched(phone, 'seed=7&events=1');
    await waitFor(watched, 'the phone page sets up its level', idle, 60000);
    await watched.page.waitForTimeout(500);
    const loadNoise = watched.messages.filter((m) => m.type === 'warning' || m.type === 'error' || m.type === 'pageerror');
    const logLines = watched.messages.filter((m) => m.type === 'log' && !m.text.startsWith('{"t":'));
    check(loadNoise.length === 0 && logLines.length > 0,
          `a normal load gives no console warnings or errors, its ${logLines.length} log lines on console.log` +
          (loadNoise.length ? `: ${loadNoise.slice(0, 3).map((m) => m.type + ' ' + m.text).join(' | ')}` : ''));
    const portrait = await canvasState(watched.page);
    check(!portrait.card, 'no card over the game on a phone held upright');
    const cdp8 = await phone.newCDPSession(watched.page);
    await touch(cdp8, 'touchStart', start.x, start.y);
    await touch(cdp8, 'touchEnd', start.x, start.y);
    await waitFor(watched, 'the run on the phone', (ev) => ev.some((e) => e.type === 'state' && e.state === 'PLAY'), 10000);
    await watched.page.waitForTimeout(300);
    const audioState = () => watched.page.evaluate(() => Module.snacklineAudioContext ? Module.snacklineAudioContext.state : 'none');
    const playing = await audioState();
    await setHidden(watched.page, true);
    await watched.page.waitForTimeout(300);
    const hiddenState = await audioState();
    await setHidden(watched.page, false);
    await watched.page.waitForTimeout(300);
    const shownState = await audioState();
    check(playing === 'running' && hiddenState === 'suspended' && shownState === 'running',
          `the audio context is suspended while the page is hidden (${playing} -> ${hiddenState} -> ${shownState})`);
    // The pause the hidden page brought is lifted, so that turning the phone is what pauses the run.
    await watched.page.keyboard.press('Escape');
    await watched.page.waitForTimeout(300);
    const gameTime = () => watched.page.evaluate(() => ({ t: Snackline.gameTime, f: Snackline.frame }));
    const before = await gameTime();
    await watched.page.waitForTimeout(300);
    const running = await gameTime();
    await watched.page.setViewportSize({ width: kPhone.height, height: kPhone.width });
    await watched.page.waitForTimeout(400);
    const turnedAt = await gameTime();
    await watched.page.waitForTimeout(1000);
    const turnedEnd = await gameTime();
    const sideways = await canvasState(watched.page);
    check(running.t > before.t && sideways.card && turnedEnd.t === turnedAt.t && turnedEnd.f > turnedAt.f,
          `held sideways the phone shows the card and the run pauses (game time ${before.t} -> ${running.t}, ` +
          `then ${turnedAt.t} -> ${turnedEnd.t} while frames go ${turnedAt.f} -> ${turnedEnd.f})`);
    await watched.page.setViewportSize(kPhone);
    await watched.page.waitForTimeout(400);
    const uprightAt = await gameTime();
    await watched.page.waitForTimeout(500);
    const uprightEnd = await gameTime();
    const upright = await canvasState(watched.page);
    check(!upright.card && uprightEnd.t === uprightAt.t,
          `turned upright again the card goes and the run waits on its pause panel (game time ${uprightAt.t} -> ${uprightEnd.t})`);
    await watched.page.close();

    // The bot plays without a gesture: its haptics do not reach navigator.vibrate until the player has
    // pressed a key.
    watched = await openWatched(phone, 'seed=7&events=1&autoplay=1&speed=4');
    const haptics = (ev) => ev.filter((e) => e.type === 'haptic').length;
    await waitFor(watched, 'the bot\'s run gives haptics', (ev) => haptics(ev) >= 2, 120000);
    const early = await watched.page.evaluate(() => window.vibrations);
    const blocked = watched.messages.filter((m) => /vibrate/i.test(m.text));
    check(haptics(watched.events) >= 2 && early === 0 && blocked.length === 0,
          `no vibration before the first gesture (${haptics(watched.events)} haptics, ${early} calls, ${blocked.length} console complaints)`);
    await watched.page.keyboard.press('/');
    const afterKey = haptics(watched.events);
    await waitFor(watched, 'more haptics', (ev) => haptics(ev) > afterKey, 60000);
    await watched.page.waitForTimeout(200);
    const late = await watched.page.evaluate(() => window.vibrations);
    check(late > 0, `after a key press the haptics vibrate (${late} calls)`);
    await watched.page.close();
    await phone.close();

    // A desktop window of landscape shape keeps the letterboxed game, with multisampling at pixel ratio 1;
    // a phone at pixel ratio 2 draws at 2 and a phone at 3 at 2, both without it.
    const shapes = [
      ['a desktop window', { viewport: { width: 1280, height: 720 } }, 1, true],
      ['a phone at pixel ratio 2', { viewport: kPhone, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, 2, false],
      ['a phone at pixel ratio 3', { viewport: kPhone, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, 2, false],
    ];
    for (const [what, options, ratio, antialias] of shapes) {
      const context = await browser.newContext(options);
      watched = await openWatched(context, 'seed=7&events=1');
      await waitFor(watched, `${what} sets up its level`, idle, 90000);
      const s = await canvasState(watched.page);
      check(!s.card && s.w === s.cssW * ratio && s.h === s.cssH * ratio && s.antialias === antialias,
            `${what}: no card, the canvas ${s.w}x${s.h} for ${s.cssW}x${s.cssH} CSS pixels, multisampling ${s.antialias ? 'on' : 'off'}`);
      await context.close();
    }

    // Browsers that cannot play it: a page that names what is missing, and no download of the game.
    const lacking = [
      ['WebGL 2', () => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) { return type === 'webgl2' ? null : real.call(this, type, ...rest); };
      }, 'NO WEBGL 2'],
      ['WebAssembly tail calls', () => { WebAssembly.validate = () => false; }, 'NO WEBASSEMBLY TAIL CALLS'],
    ];
    for (const [what, lack, line] of lacking) {
      const context = await browser.newContext({ viewport: kPhone, isMobile: true, hasTouch: true });
      await context.addInitScript(lack);
      const page = await context.newPage();
      const asked = [];
      page.on('request', (r) => asked.push(new URL(r.url()).pathname));
      const errors = [];
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      await page.goto(`${baseUrl}/`);
      await page.waitForTimeout(1500);
      const shown = await page.evaluate(() => {
        const el = document.getElementById('unsupported');
        return getComputedStyle(el).display !== 'none' ? el.innerText : '';
      });
      const game = asked.filter((p) => /^\/index\.(js|wasm|data)$/.test(p));
      check(shown.includes('THIS BROWSER CANNOT PLAY SNACKLINE') && shown.includes(line) && /Safari 18\.2/.test(shown) &&
            game.length === 0 && errors.some((e) => e.includes(what)),
            `without ${what} the page says so (${shown.split('\n').filter((l) => l).slice(0, 2).join(' / ')}) and fetches none of the game (${game.join(', ') || 'nothing'})`);
      await context.close();
    }
  }

  // 9. A first visit over a phone's slow link (1.6 Mbit/s down, 150 ms latency: Chromium's network
  // emulation), straight from the project's server: every file comes compressed, the bytes over the
  // wire, the loading bar against the bytes that have arrived, the first frame, and START taking a tap.
  {
    const slow = await browser.newContext({ viewport: kPhone, isMobile: true, hasTouch: true });
    const page = await slow.newPage();
    const net = await slow.newCDPSession(page);
    await net.send('Network.enable');
    await net.send('Network.emulateNetworkConditions',
                   { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
    const transfers = new Map();
    let arrived = 0;  // the wasm's and the data package's bytes so far, as encoded on the wire
    const counted = (url) => /\/index\.(wasm|data)$/.test(new URL(url).pathname);
    net.on('Network.responseReceived', (e) => {
      const h = Object.fromEntries(Object.entries(e.response.headers).map(([k, v]) => [k.toLowerCase(), v]));
      transfers.set(e.requestId, { url: e.response.url, encoding: h['content-encoding'] || '', type: h['content-type'] || '', wire: 0, body: 0 });
    });
    net.on('Network.dataReceived', (e) => {
      const t = transfers.get(e.requestId);
      if (!t) return;
      t.body += e.encodedDataLength;
      if (counted(t.url)) arrived += e.encodedDataLength;
    });
    net.on('Network.loadingFinished', (e) => { const t = transfers.get(e.requestId); if (t) t.wire = e.encodedDataLength; });
    const events = [];
    page.on('console', (m) => { if (m.text().startsWith('{"t":')) { try { events.push(JSON.parse(m.text())); } catch { /* partial */ } } });
    const startedAt = Date.now();
    await page.goto(`${pageServer.url}/?seed=7&events=1`, { waitUntil: 'commit' });
    const bar = [];  // the bar's width and the bytes arrived at that moment
    while (Date.now() - startedAt < 60000) {
      const width = await page.evaluate(() => (document.getElementById('loading')
        ? parseFloat(document.getElementById('fill').style.width) || 0 : null));
      if (width === null) break;
      bar.push({ width, arrived });
      await page.waitForTimeout(100);
    }
    const firstFrameMs = await page.evaluate(() => Snackline.firstFrameMs);
    // START is tapped again and again, as an eager player would, until the run begins.
    let startMs = 0;
    while (Date.now() - startedAt < 90000) {
      const at = await page.evaluate(() => performance.now());  // from the navigation on
      await touch(net, 'touchStart', start.x, start.y);
      await touch(net, 'touchEnd', start.x, start.y);
      await page.waitForTimeout(100);
      if (events.some((e) => e.type === 'state' && e.state === 'PLAY')) { startMs = at; break; }
    }
    const idle = events.find((e) => e.type === 'state' && e.state === 'IDLE');
    const page_ = [...transfers.values()];
    const wire = page_.reduce((n, t) => n + t.wire, 0);
    const countedWire = page_.filter((t) => counted(t.url)).reduce((n, t) => n + t.body, 0);
    const own = page_.filter((t) => /\/(index\.(html|js|wasm|data))?$/.test(new URL(t.url).pathname));
    check(own.length === 4 && own.every((t) => t.encoding === 'br' || t.encoding === 'gzip'),
          `the page's files come compressed (${own.map((t) => `${new URL(t.url).pathname} ${t.encoding || 'as they are'}`).join(', ')})`);
    const wasm = own.find((t) => t.url.endsWith('/index.wasm'));
    check(wasm && wasm.type === 'application/wasm', `the wasm comes as application/wasm (${wasm && wasm.type})`);
    // The bar may trail what has arrived by a poll's worth, never run ahead of it.
    const gaps = bar.filter((b) => b.arrived > 0).map((b) => b.width - (100 * b.arrived) / countedWire);
    const ahead = Math.max(...gaps, 0), behind = Math.max(...gaps.map((g) => -g), 0);
    check(bar.length > 5 && ahead <= 8 && behind <= 15,
          `the loading bar follows the bytes that arrive (${bar.length} looks; at most ${ahead.toFixed(0)} points ahead, ` +
          `${behind.toFixed(0)} behind)`);
    // The goal holds once the fonts are subset (the data package then small); until then, the bound met.
    const subset = fs.statSync(path.join(pageDir, 'index.data')).size < 512 << 10;
    const wireLimit = subset ? 650 << 10 : 1100 << 10;
    const kib = (n) => (n / 1024).toFixed(0) + ' KiB';
    check(wire <= wireLimit, `the first load takes ${kib(wire)} over the wire, at most ${kib(wireLimit)}` +
                             (subset ? '' : ' (the fonts not subset yet: the goal is 650 KiB)'));
    // The game opens with scenes of its own (a splash, then a loading bar timed in game seconds) before
    // START shows, which no download can shorten: the bound is on the rest, the download and start-up.
    const loadMs = idle ? startMs - idle.t * 1000 : Infinity;
    check(startMs > 0 && loadMs <= 8000, `START takes a tap ${(startMs / 1000).toFixed(1)} s after navigation, ` +
                                         `${(loadMs / 1000).toFixed(1)} s of it not the game's opening scenes (at most 8 s)`);
    figures.slow = { wire, firstFrameMs, startMs, idleGameTime: idle && idle.t, ahead, behind,
                     files: own.map((t) => `${new URL(t.url).pathname.slice(1) || 'index.html'} ${kib(t.wire)}`).join(', ') };
    await slow.close();
  }
  figures.cpuSeconds = treeCpuSeconds(process.pid);  // this test, its server and Chromium

  // 10. An app on the phone, from a server of its own: the manifest is served and Chromium reads it
  // whole, its icons load at their sizes; the service worker installs, controls the page and keeps every
  // file of it, so a reload with the network gone reaches the start panel and START plays; a new build's
  // worker replaces the cache (the old one removed) and the page reloads to the new files; and back on the
  // start panel leaves for the page before, however often the game was reloaded.
  {
    const app = await serveApp(pageDir);
    const appContext = await browser.newContext({ viewport: kPhone, isMobile: true, hasTouch: true });
    appContext.baseUrl = `http://127.0.0.1:${app.address().port}`;
    const inState = (ev, state) => ev.some((e) => e.type === 'state' && e.state === state);
    game = await openGame(appContext, 'seed=7&events=1');
    const appCdp = await appContext.newCDPSession(game.page);
    await waitFor(game, 'the app page sets up its level', (ev) => inState(ev, 'IDLE'), 60000);
    const manifest = await game.page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      if (!link) return null;
      const response = await fetch(link.href);
      const data = await response.json();
      const icons = await Promise.all((data.icons || []).map((icon) => new Promise((resolve) => {
        const img = new Image();
        img.onload = () => resolve(`${icon.sizes}:${img.naturalWidth}x${img.naturalHeight}`);
        img.onerror = () => resolve(`${icon.sizes}:failed`);
        img.src = new URL(icon.src, link.href).href;
      })));
      return { type: response.headers.get('Content-Type'), data, icons };
    });
    const read = await appCdp.send('Page.getAppManifest').catch((e) => ({ errors: [{ message: String(e) }] }));
    const m = manifest ? manifest.data : {};
    check(manifest && manifest.type === 'application/manifest+json' && read.errors.length === 0 && read.data &&
          m.name === 'Snackline' && m.short_name && m.start_url && ['standalone', 'fullscreen'].includes(m.display) &&
          m.orientation === 'portrait' && /^#[0-9A-Fa-f]{6}$/.test(m.theme_color) && /^#[0-9A-Fa-f]{6}$/.test(m.background_color),
          `the manifest is served and read whole (${manifest && manifest.type}; ${m.name}, ${m.display}, ${m.orientation}, ` +
          `${m.theme_color}${read.errors.length ? '; ' + read.errors.map((e) => e.message).join(' | ') : ''})`);
    const icons = manifest ? manifest.icons : [];
    check(['192x192', '512x512'].every((size) => icons.includes(`${size}:${size}`)) && !icons.some((i) => i.endsWith('failed')),
          `its icons load at 192 and 512 px (${icons.join(', ')})`);
    const controlled = await game.page.waitForFunction(() => Snackline.offline === 'ready' && !!navigator.serviceWorker.controller,
                                                       null, { timeout: 60000 }).then(() => true, () => false);
    const kept = await game.page.evaluate(async () => {
      const names = await caches.keys();
      const files = names.length ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname) : [];
      return { names, files };
    });
    const pageFiles = ['/index.html', '/index.js', '/index.wasm', '/index.data', '/manifest.webmanifest', '/icon-192.png', '/icon-512.png'];
    check(controlled && kept.names.length === 1 && /^snackline-.+-[0-9a-f]{16}$/.test(kept.names[0]) &&
          pageFiles.every((f) => kept.files.includes(f)),
          `the service worker installs, controls the page and keeps its files (${await game.page.evaluate(() => Snackline.offline)}; ` +
          `${kept.names.join(', ')}: ${kept.files.length} files)`);
    // The network gone (the browser offline, and the server dropping whatever still reaches it).
    await appContext.setOffline(true);
    app.down = true;
    app.requests = 0;
    game.events.length = 0;
    game.errors.length = 0;
    await game.page.reload();
    const offlineStart = await waitFor(game, 'the offline reload reaches the start panel', (ev) => inState(ev, 'IDLE'), 60000);
    await game.page.waitForTimeout(500);
    await touch(appCdp, 'touchStart', start.x, start.y);
    await touch(appCdp, 'touchEnd', start.x, start.y);
    const offlinePlay = await waitFor(game, 'START offline', (ev) => inState(ev, 'PLAY'), 10000);
    check(offlineStart && offlinePlay && game.errors.length === 0,
          `a reload offline reaches the start panel and START plays (${app.requests} requests reached the server` +
          `${game.errors.length ? '; ' + game.errors.slice(0, 3).join(' | ') : ''})`);
    await appContext.setOffline(false);
    app.down = false;
    // A new build: its worker fills a cache of its own, takes over, and the old cache is gone.
    app.next = true;
    const swapped = await game.page.evaluate(() => Promise.race([
      (async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const changed = new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
        await registration.update();
        await changed;
        for (let i = 0; i < 50 && (await caches.keys()).length > 1; i++) await new Promise((r) => setTimeout(r, 100));
        return caches.keys();
      })(),
      new Promise((resolve) => setTimeout(() => resolve(null), 30000)),
    ]));
    check(swapped && swapped.length === 1 && swapped[0] === kept.names[0] + '-next',
          `a new build's worker replaces the old cache (${kept.names[0]} -> ${swapped && swapped.join(', ')})`);
    game.events.length = 0;
    await game.page.reload();
    const newStart = await waitFor(game, 'the new build starts', (ev) => inState(ev, 'IDLE'), 60000);
    check(newStart && await game.page.evaluate(() => !!document.getElementById('next-build')),
          'the reloaded page is the new build, from its cache');
    await game.page.close();
    // Back on the start panel leaves, after reloads too: the game's history entry is used again, not
    // pushed once more by every load.
    {
      const page = await appContext.newPage();
      const g = { page, events: [] };
      page.on('console', (msg) => {
        if (msg.text().startsWith('{"t":')) { try { g.events.push(JSON.parse(msg.text())); } catch { /* partial */ } }
      });
      await page.goto(`${appContext.baseUrl}/before.html`);
      await page.goto(`${appContext.baseUrl}/?seed=7&events=1`);
      await waitFor(g, 'the start panel', (ev) => inState(ev, 'IDLE'), 60000);
      const entries = await page.evaluate(() => history.length);
      for (let i = 0; i < 2; i++) {
        g.events.length = 0;
        await page.reload();
        await waitFor(g, 'the start panel after a reload', (ev) => inState(ev, 'IDLE'), 60000);
      }
      const afterReloads = await page.evaluate(() => history.length);
      await page.waitForTimeout(500);
      await page.goBack();
      const left = await page.waitForURL((u) => u.pathname === '/before.html', { timeout: 5000 }).then(() => true, () => false);
      check(left && afterReloads === entries,
            `back on the start panel leaves for the page before after two reloads (history ${entries} -> ${afterReloads}; now ${page.url()})`);
      await page.close();
    }
    await appContext.close();
    app.close();
  }
} finally {
  await browser.close();
  server.close();
  pageServer.child.kill();
}

fs.rmSync(work, { recursive: true, force: true });
const size = (name) => fs.statSync(path.join(pageDir, name)).size;
const gz = (name) => zlib.gzipSync(fs.readFileSync(path.join(pageDir, name)), { level: 9 }).length;
const kb = (n) => (n / 1024).toFixed(0) + ' KiB';
console.log(`figures: wasm ${kb(size('index.wasm'))} (gzip ${kb(gz('index.wasm'))}), js ${kb(size('index.js'))} ` +
            `(gzip ${kb(gz('index.js'))}), data ${kb(size('index.data'))} (gzip ${kb(gz('index.data'))})`);
const ms = (v) => (v === undefined ? '?' : v.toFixed(2)) + ' ms';
console.log(`figures: first frame ${figures.firstFrameMs?.toFixed(0)} ms after navigation; frame to frame median ` +
            `${ms(figures.gapMedianMs)}, p99 ${ms(figures.gapP99Ms)} (${figures.framesPerSecond?.toFixed(1)} a second); ` +
            `the game's part of a frame median ${ms(figures.cpuMedianMs)}, p99 ${ms(figures.cpuP99Ms)}`);
console.log(`figures: recordings made on the page: the bot's level ${kb(figures.botRecordingPerMinute || 0)} a minute of play, ` +
            `a session by touch ${kb(figures.touchRecordingPerMinute || 0)} a minute`);
const own = process.cpuUsage();
console.log(`figures: CPU time ${figures.cpuSeconds?.toFixed(1)} s (of which the test and its server ` +
            `${((own.user + own.system) / 1e6).toFixed(1)} s; the promotion's part ` +
            `${(figures.cpuSeconds - figures.cpuBeforePromo).toFixed(1)} s)`);
if (figures.slow) {
  const f = figures.slow;
  console.log(`figures: at 1.6 Mbit/s and 150 ms: ${kb(f.wire)} over the wire (${f.files}); first frame ` +
              `${(f.firstFrameMs / 1000).toFixed(2)} s after navigation, START tapped at ${(f.startMs / 1000).toFixed(2)} s ` +
              `(the game's own opening scenes take ${f.idleGameTime} s of it); the bar at most ` +
              `${f.ahead.toFixed(0)} points ahead of the bytes arrived, ${f.behind.toFixed(0)} behind`);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
