// The browser test: the web build in headless Chromium against the native build, both
// made from this checkout in the same run.
//   node browser-test.mjs --page DIR --native BIN --source DIR --work DIR [--scenarios PATTERN]
// 1. tests/web/browser.play, played natively headless, then in the page with real mouse
//    events where the native run said its taps land; each screenshot compared with the
//    native one of the same moment; after a reload the game finds the level reached
//    (tests/web/reloaded.play, headless in the page over the same IndexedDB).
// 2. The player scripts of tests/scenarios, headless inside the page, output compared
//    line by line with the native run.
// Any console error in the page fails the test. Prints the figures it measured.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';
import {serve} from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const opt = {scenarios: '.*'};
for (let i = 2; i < process.argv.length; i += 2) opt[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['page', 'native', 'source', 'work']) {
  if (!opt[need]) {
    console.error(`browser-test: --${need} is missing`);
    process.exit(2);
  }
}
const content = path.join(opt.source, 'content');
const W = 540, H = 1170;
// Per channel, a pixel differs when it is further off than this; a picture differs when
// more than kMaxDiffering of its pixels do. Both builds draw through GL, the page on
// SwiftShader: edges of shapes and glyphs come out a little differently.
const kPixelTolerance = 40;
const kMaxDiffering = 0.02;

fs.rmSync(opt.work, {recursive: true, force: true});
fs.mkdirSync(opt.work, {recursive: true});
const failures = [];
const fail = (what) => {
  failures.push(what);
  console.log(`FAIL ${what}`);
};

function native(args) {
  const r = spawnSync(opt.native, ['--headless', '--content', content, ...args], {encoding: 'utf8'});
  return {code: r.status, out: r.stdout.split('\n').filter((l) => l !== ''),
          err: r.stderr.split('\n').filter((l) => l !== '')};
}

function chromiumFlags(userDataDir) {
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${userDataDir}`,
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  // Chromium refuses to start as root without it; it turns off the sandbox, so only then.
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  return flags;
}

const server = await serve(opt.page, 0, {'/tests': path.join(opt.source, 'tests')});
const origin = `http://127.0.0.1:${server.address().port}/`;
const userDataDir = fs.mkdtempSync(path.join(opt.work, 'chromium-'));
const browser = await puppeteer.launch({executablePath: process.env.RS_CHROMIUM || '/usr/bin/chromium',
                                        userDataDir, args: chromiumFlags(userDataDir), headless: true});
const figures = {};

async function openPage(query) {
  const page = await browser.newPage();
  await page.setViewport({width: W, height: H, deviceScaleFactor: 1});
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  const started = Date.now();
  await page.goto(origin + query);
  return {page, errors, started};
}

// Both pictures decoded by the browser; the share of pixels further apart than the tolerance.
async function differing(page, a, b) {
  return page.evaluate(async (a64, b64, tolerance) => {
    const decode = async (b64) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await decode(a64), await decode(b64)];
    if (x.width !== y.width || x.height !== y.height) return {size: `${x.width}x${x.height} vs ${y.width}x${y.height}`};
    let n = 0;
    for (let i = 0; i < x.data.length; i += 4)
      for (let k = 0; k < 3; ++k)
        if (Math.abs(x.data[i + k] - y.data[i + k]) > tolerance) {
          ++n;
          break;
        }
    return {share: n / (x.width * x.height)};
  }, a.toString('base64'), b.toString('base64'), kPixelTolerance);
}

// 1. The walk with the mouse.
{
  const script = path.join(opt.source, 'tests/web/browser.play');
  const shots = path.join(opt.work, 'native');
  // Ads answer at once, so that the page's real clock draws them in the same order as the
  // native virtual one; the density is the native default's.
  const same = ['--screen', `${W}x${H}`, '--dpi', '420', '--ads', 'latency=0'];
  const run = native(['--data', path.join(opt.work, 'native-data'), '--fresh-data', ...same,
                      '--script', script, '--screenshots', shots]);
  if (run.code !== 0) {
    fail(`the native walk exited ${run.code}: ${run.err.join(' / ')}`);
  } else {
    const wheres = run.out.filter((l) => l.startsWith('where ')).map((l) => l.split(' ').slice(1).map(Number));
    const query = '?' + new URLSearchParams([['screen', same[1]], ['dpi', same[3]], ['ads', same[5]]]).toString();
    let {page, errors, started} = await openPage(query);
    await page.waitForFunction(() => window.riddlestage.firstFrameAt !== null, {timeout: 30000});
    figures.firstFrameMs = Math.round(await page.evaluate(() => riddlestage.firstFrameAt));
    figures.firstFrameWallMs = Date.now() - started;
    const pageShots = path.join(opt.work, 'page');
    fs.mkdirSync(pageShots, {recursive: true});
    const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));
    let line = 0;
    const walkFrames = [];
    // [page time, what the walk was doing from then on], to say where a long frame fell.
    const marks = [];
    let pageNumber = 0;
    for (const raw of fs.readFileSync(script, 'utf8').split('\n')) {
      ++line;
      const words = raw.replace(/#.*/, '').trim().split(/\s+/).filter((w) => w);
      if (!words.length) continue;
      const [command, ...args] = words;
      marks.push([pageNumber, await page.evaluate(() => performance.now()), `browser.play:${line} ${words.join(' ')}`]);
      if (command === 'wait') {
        await sleep(Number(args[0]));
      } else if (command === 'wait-until') {
        await sleep(Number(args[2] || 10) / 2);  // the native run checks it came; here, time for it to
      } else if (command === 'where') {
        const [x, y] = wheres.shift();
        const box = await (await page.$('canvas')).boundingBox();
        const at = {x: box.x + x * box.width, y: box.y + (1 - y) * box.height};
        await page.mouse.move(at.x, at.y);
        await page.mouse.down();
        await sleep(0.05);
        await page.mouse.up();
      } else if (command === 'screenshot') {
        const name = args[0];
        const mine = await (await page.$('canvas')).screenshot({type: 'png'});
        fs.writeFileSync(path.join(pageShots, name + '.png'), mine);
        const theirs = fs.readFileSync(path.join(shots, name + '.png'));
        const d = await differing(page, mine, theirs);
        figures[`differing_${name}`] = d.share === undefined ? d.size : Number(d.share.toFixed(4));
        if (d.size || d.share > kMaxDiffering)
          fail(`browser.play:${line}: screenshot ${name} differs from the native one (${d.size || d.share.toFixed(4)})`);
      } else if (command === 'restart') {
        // A reload over the same IndexedDB: what was saved is there.
        await sleep(0.5);  // the copy to IndexedDB after the last commit
        for (const e of errors) fail(`console error: ${e}`);
        walkFrames.push(...(await page.evaluate(() => riddlestage.frames)).map((f) => [pageNumber, ...f]));
        await page.close();
        ++pageNumber;
        ({page, errors} = await openPage(query));
        await page.waitForFunction(() => window.riddlestage.firstFrameAt !== null, {timeout: 30000});
      }
      // Taps, answers and expectations run in the native walk.
    }
    const frames = walkFrames.concat((await page.evaluate(() => riddlestage.frames)).map((f) => [pageNumber, ...f]));
    for (const e of errors) fail(`console error: ${e}`);
    await page.close();
    // The level reached, read by the game itself from what the reload found in IndexedDB
    // (a picture would hardly tell "Level 1" from "Level 2").
    const check = await openPage('?headless&script=tests/web/reloaded.play');
    await check.page.waitForFunction(() => window.riddlestage.returned !== null, {timeout: 60000});
    const reloaded = await check.page.evaluate(() => ({code: riddlestage.returned, err: riddlestage.err}));
    await check.page.close();
    for (const e of check.errors) fail(`console error: ${e}`);
    if (reloaded.code !== 0) fail(`after the reload: ${reloaded.err.join(' / ')}`);
    // Each frame's work, requestAnimationFrame to its end: [time since the page started,
    // frame ms] of each frame over 50 ms, and where in the walk the longest fell. A page's
    // first frames are its launch (its scene built from JSON, the GL driver's first work),
    // counted apart.
    const where = ([n, at]) => {
      const before = marks.filter((m) => m[0] === n && m[1] <= at).pop();
      return before ? before[2] : `page ${n + 1} opening`;
    };
    const launch = frames.map((f, i) => i < 2 || frames[i - 2][0] !== f[0]);  // the first two of each page
    const playing = frames.filter((f, i) => !launch[i]);
    const ms = (f) => f[2];
    figures.walkFrames = frames.length;
    figures.walkFrameMedianMs = Number(frames.map(ms).sort((a, b) => a - b)[frames.length >> 1].toFixed(2));
    figures.walkLaunchFramesMs = frames.filter((f, i) => launch[i]).map((f) => Math.round(ms(f)));
    figures.walkFramesOver33ms = playing.filter((f) => ms(f) > 33).length;
    figures.walkFramesOver50ms = playing.filter((f) => ms(f) > 50).map((f) => [f[1], Math.round(ms(f))]);
    const longest = playing.reduce((a, f) => (a && ms(a) >= ms(f) ? a : f), null);
    if (longest) figures.walkLongestFrame = [Math.round(ms(longest)), where([longest[0], longest[1]])];
  }
}

// The words of a scenario's NAME.args file (none when there is no such file).
function scenarioArgs(file) {
  return fs.existsSync(file) ? fs.readFileSync(file, 'utf8').split(/\s+/).filter(Boolean) : [];
}

// Command-line options as the page's address takes them: `--ads fill=0` is `ads=fill=0`,
// a flag alone has an empty value.
function optionPairs(words) {
  const pairs = [];
  for (let i = 0; i < words.length; ++i) {
    const name = words[i].replace(/^--/, '');
    const value = i + 1 < words.length && !words[i + 1].startsWith('--') ? words[++i] : '';
    pairs.push([name, value]);
  }
  return pairs;
}

// 2. Player scripts headless in the page.
const scenarioDir = path.join(opt.source, 'tests/scenarios');
for (const file of fs.readdirSync(scenarioDir).filter((f) => f.endsWith('.play')).sort()) {
  const name = path.basename(file, '.play');
  if (!new RegExp(opt.scenarios).test(name)) continue;
  const scene = name.startsWith('launch_') ? [] : ['--scene', 'Scenes/Home.json'];
  // One screen for both (a page's own size is its canvas's), and the options the
  // scenario's NAME.args gives its run, as CTest passes them.
  const extra = ['--screen', '1080x1920', ...scenarioArgs(path.join(scenarioDir, `${name}.args`))];
  const run = native([...scene, ...extra, '--data', path.join(opt.work, 'scenario-data', name), '--fresh-data',
                      '--script', path.join(scenarioDir, file)]);
  const query = new URLSearchParams([['headless', ''], ...(scene.length ? [['scene', scene[1]]] : []),
                                     ...optionPairs(extra), ['fresh-data', ''],
                                     ['script', `tests/scenarios/${file}`]]);
  const {page, errors} = await openPage('?' + query.toString());
  await page.waitForFunction(() => window.riddlestage.returned !== null, {timeout: 120000});
  const inPage = await page.evaluate(() => ({code: riddlestage.returned, out: riddlestage.out, err: riddlestage.err}));
  await page.close();
  for (const e of errors) fail(`${name}: console error: ${e}`);
  if (inPage.code !== run.code) fail(`${name}: exit ${inPage.code} in the page, ${run.code} natively`);
  for (const [which, a, b] of [['out', inPage.out, run.out], ['err', inPage.err, run.err]]) {
    const n = Math.max(a.length, b.length);
    for (let i = 0; i < n; ++i) {
      if (a[i] !== b[i]) {
        fail(`${name}: std${which} line ${i + 1}: page "${a[i]}", native "${b[i]}"`);
        break;
      }
    }
  }
  console.log(`${name}: ${run.out.length + run.err.length} lines, exit ${run.code}, compared`);
}

await browser.close();
server.close();
console.log('figures ' + JSON.stringify(figures));
if (failures.length) {
  console.log(`browser test: ${failures.length} failed`);
  process.exit(1);
}
console.log('browser test: passed');
