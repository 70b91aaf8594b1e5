// The browser's drawing cost at a phone's pixel ratio, with the canvas's pixel-ratio cap (and no
// multisampling above it) against the full canvas with multisampling (?dpr=full), side by side in one
// run. Debian's Chromium (SwiftShader for WebGL 2) plays the page as a phone (390x844, touch) with the bot
// (?autoplay=1&seed=11); after a settling while, each of the next frames is followed, after the game's own
// frame callback, by a one-pixel readPixels: that waits for the GPU side to draw everything the frame
// asked for (and to resolve the multisampled canvas), so its time is the frame's drawing cost, which the
// game's own share of a frame leaves out. The configurations run in turns, each in a fresh page; the
// figures are the best (lowest) median of the runs, the machine being shared.
// Usage: node bench/web_pixel_ratio.mjs [PAGE_DIR] [--runs N] [--ratios 2,3]   (default build/web/page, 3 runs)
// It needs the browser build (scripts/web.sh build) and tests/web/node_modules (scripts/setup-web.sh).
import { createRequire } from 'node:module';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(path.join(root, 'tests/web/package.json'))('playwright-core');
const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? args.splice(i, 2)[1] : fallback; };
const runs = Number(option('--runs', 3));
const ratios = option('--ratios', '2,3').split(',').map(Number);
const pageDir = path.resolve(args[0] || path.join(root, 'build/web/page'));
const kPhone = { width: 390, height: 844 };
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png' };
const kSettleMs = 4000, kFrames = 240;

// The page's plain files on the loopback address.
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
  const file = path.join(pageDir, path.normalize(name));
  if (!file.startsWith(pageDir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}`;

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
});

function median(v) {
  const s = [...v].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
}
function p90(v) { const s = [...v].sort((a, b) => a - b); return s[Math.max(Math.ceil(s.length * 0.9), 1) - 1]; }

// One configuration in a fresh page: the canvas's size, multisampling, and the frames' figures.
async function measure(ratio, query) {
  const context = await browser.newContext({ viewport: kPhone, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(`${base}/?seed=11&autoplay=1${query}`);
  await page.waitForFunction(() => window.Snackline && Snackline.frame > 30, null, { timeout: 60000 });
  await page.waitForTimeout(kSettleMs);
  const out = await page.evaluate((frames) => new Promise((done) => {
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl2');
    const pixel = new Uint8Array(4);
    const draw = [], game = [], gap = [];
    let last = 0;
    const own = Module.onSnacklineFrame;
    Module.onSnacklineFrame = function (frame, ms, steps, gameTime) {
      own.call(this, frame, ms, steps, gameTime);
      const t0 = performance.now();
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      const t1 = performance.now();
      if (last) gap.push(t1 - last);
      last = t1;
      draw.push(t1 - t0);
      game.push(ms);
      if (draw.length === frames) {
        Module.onSnacklineFrame = own;
        done({ draw, game, gap, w: canvas.width, h: canvas.height, antialias: gl.getContextAttributes().antialias });
      }
    };
  }), kFrames);
  await context.close();
  return out;
}

const configs = [];
for (const ratio of ratios)
  for (const [what, query] of [['capped', ''], ['full', '&dpr=full']]) configs.push({ ratio, what, query, results: [] });
for (let r = 0; r < runs; ++r)
  for (const c of configs) c.results.push(await measure(c.ratio, c.query));
await browser.close();
server.close();

console.log(`pixel ratio  canvas     canvas   msaa   draw median  draw p90  game median  frame gap median   (best of ${runs}, ms)`);
for (const c of configs) {
  const best = (f) => Math.min(...c.results.map((x) => f(x)));
  const x = c.results[0];
  console.log(`${String(c.ratio).padEnd(12)} ${c.what.padEnd(10)} ${`${x.w}x${x.h}`.padEnd(8)} ${(x.antialias ? 'on' : 'off').padEnd(6)} ` +
              `${best((y) => median(y.draw)).toFixed(2).padStart(11)} ${best((y) => p90(y.draw)).toFixed(2).padStart(9)} ` +
              `${best((y) => median(y.game)).toFixed(2).padStart(12)} ${best((y) => median(y.gap)).toFixed(2).padStart(18)}`);
}
