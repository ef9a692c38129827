// make screenshot: the page in the middle of the sample game, three guesses
// rated and the fourth awaited, taken by the same headless Chromium as the
// tests, into doc/screenshot.png.
import {fileURLToPath} from 'node:url';

import {ExpectedGames} from './expected_games.mjs';
import {launchBrowser, PageSession, play, siteFolder} from './page_session.mjs';
import {StaticServer} from '../static_server.mjs';

const picture = fileURLToPath(new URL('../../../doc/screenshot.png', import.meta.url));

const games = new ExpectedGames();
const shortGame = games.run('short_game');
// Up to the wait for the fourth guess.
const lastWait = shortGame.steps.findIndex(
    (step) => step.kind === 'at' && step.cursor.row === 12);
const toTheFourthGuess = {...shortGame, steps: shortGame.steps.slice(0, lastWait + 1)};

const server = await StaticServer.start(siteFolder);
const browser = await launchBrowser();
try {
  const session = await PageSession.open(browser, server.url, 80,
                                         (tab) => tab.setWindow({width: 960, height: 600}));
  await play(session, games, toTheFourthGuess);
  // The cursor as it stands between blinks.
  await session.tab.page.addStyleTag({content: '#cursor.off { opacity: 1; }'});
  await session.tab.page.screenshot({path: picture});
  console.log(picture);
} finally {
  await browser.close();
  await server.close();
}
