// Windows of a size, and where the grid and its buttons lie in one as the
// browser laid them out: the boxes of a painted frame, read with the window's
// own measures, no tolerance.

// A phone's window: a touch screen, the page at the phone's width.
const phoneWidth = 600;

// The window `width` x `height` CSS pixels at `ratio` device pixels each, as
// PageSession.setWindow takes it; narrower than a tablet, it is a phone's.
export function windowOf(width, height, ratio) {
  return {width, height, ratio, phone: Math.min(width, height) < phoneWidth};
}

// The grid's box, the Break button's and the window's, in the next frame.
export function layout(session) {
  return session.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
    const grid = document.getElementById('screen').getBoundingClientRect();
    const button = document.getElementById('break').getBoundingClientRect();
    const viewport = window.visualViewport;
    resolve({
      columns: Number(document.getElementById('screen').dataset.columns),
      grid: {left: grid.left, right: grid.right, top: grid.top, bottom: grid.bottom},
      button: {bottom: button.bottom, height: button.height},
      window: {width: document.documentElement.clientWidth,
               height: viewport ? viewport.height : window.innerHeight},
    });
  })));
}

// What of the grid or its button lies outside the window of `size`, one line
// each; a window the page made wider or taller than that is a fault too.
export function outsideTheWindow(box, size) {
  const faults = [];
  const {grid, button, window} = box;
  if (window.width > size.width || window.height > size.height) {
    faults.push(`window ${window.width}x${window.height}, bigger than ${size.width}x${size.height}`);
  }
  if (grid.left < 0 || grid.right > window.width) {
    faults.push(`grid ${grid.left}..${grid.right} wide, window 0..${window.width}`);
  }
  if (grid.top < 0 || Math.max(grid.bottom, button.bottom) > window.height) {
    faults.push(`grid ${grid.top}..${grid.bottom} high, button to ${button.bottom}, ` +
                `window 0..${window.height}`);
  }
  if (button.height < 44) {
    faults.push(`button ${button.height} px high`);
  }
  return faults;
}
