// make serve: the hosted folder on HOST:PORT until Ctrl-C. A port in use, or an
// address this machine does not have, is one line and status 1, before any
// address is printed.
// Usage: node serve.mjs FOLDER HOST PORT
import {StaticServer} from './static_server.mjs';

const [folder, host, port] = process.argv.slice(2);
const reasons = {
  EADDRINUSE: `port ${port} on ${host} is in use; choose another with PORT=`,
  EADDRNOTAVAIL: `${host} is no address of this machine; choose another with HOST=`,
  EACCES: `port ${port} needs privileges; choose another with PORT=`,
};

try {
  const server = await StaticServer.start(folder, {host, port: Number(port)});
  console.log(`The page: ${server.url} (Ctrl-C stops the server)`);
} catch (error) {
  console.error(`make serve: ${reasons[error.code] ?? error.message}`);
  process.exit(1);
}
