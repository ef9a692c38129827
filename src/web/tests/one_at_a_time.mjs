// A turn for work that must not overlap: each piece of work given to it starts
// once the one before has ended, whether that one succeeded or failed.
export function oneAtATime() {
  let turn = Promise.resolve();
  return (work) => {
    const done = turn.then(work);
    turn = done.catch(() => {});
    return done;
  };
}
