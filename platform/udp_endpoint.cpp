/*
 * Wraps one QUdpSocket that binds lazily: the first sendTo or receive binds it to an ephemeral
 * IPv4 port, and only then is a requested receive buffer size applied, so requestReceiveBuffer may
 * be called before or after binding. sendTo checks that the address is literal IPv4 and admitted
 * by the loopback guard before binding. Each failure leaves its reason in errorText_.
 */
#include "platform/udp_endpoint.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QVariant>

namespace vqs {

UdpEndpoint::UdpEndpoint() : socket_(std::make_unique<QUdpSocket>()) {}

UdpEndpoint::~UdpEndpoint() = default;

// Bound once to an ephemeral port on every interface, so that replies find their way back.
bool UdpEndpoint::ensureBound() {
    // The check is on the socket's state, so once bound this returns at once, and a failed bind
    // leaves it unbound for the next call to try again.
    if (socket_->state() == QAbstractSocket::BoundState) return true;
    if (!socket_->bind(QHostAddress::AnyIPv4, 0)) {
        errorText_ = socket_->errorString();
        return false;
    }
    applyReceiveBuffer();
    return true;
}

void UdpEndpoint::applyReceiveBuffer() {
    // A size of 0 or less is never applied; before binding the size only waits in
    // requestedReceiveBuffer_ for ensureBound.
    if (requestedReceiveBuffer_ > 0 && socket_->state() == QAbstractSocket::BoundState)
        socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                                 requestedReceiveBuffer_);
}

void UdpEndpoint::requestReceiveBuffer(int bytes) {
    // The same size again is not set a second time.
    if (bytes == requestedReceiveBuffer_) return;
    requestedReceiveBuffer_ = bytes;
    applyReceiveBuffer();
}

int UdpEndpoint::receiveBufferSize() const {
    if (socket_->state() != QAbstractSocket::BoundState) return 0;
    return socket_->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
}

bool UdpEndpoint::sendTo(const QString& address, quint16 port, const QByteArray& bytes) {
    const QString text = address.trimmed();
    // QHostAddress parses only literal addresses, so a host name gives no IPv4 protocol and is
    // refused here without any lookup.
    const QHostAddress destination(text);
    if (destination.protocol() != QAbstractSocket::IPv4Protocol) {
        errorText_ = QStringLiteral("%1 is no IPv4 address").arg(text);
        return false;
    }
    if (!guard_.admits(destination, text)) {
        errorText_ = QStringLiteral("%1 is refused: loopback only").arg(text);
        return false;
    }
    if (!ensureBound()) return false;
    // A datagram counts as sent only when every byte was taken; a short or failed write reports
    // the socket's error.
    if (socket_->writeDatagram(bytes, destination, port) == bytes.size()) return true;
    errorText_ = socket_->errorString();
    return false;
}

std::optional<ReceivedDatagram> UdpEndpoint::receive(qsizetype maxSize) {
    // Binding here too means a receive before any send still gets a port; with nothing pending it
    // returns none at once.
    if (!ensureBound() || !socket_->hasPendingDatagrams()) return std::nullopt;
    const QNetworkDatagram datagram = socket_->receiveDatagram(maxSize);
    if (!datagram.isValid()) {
        errorText_ = socket_->errorString();
        return std::nullopt;
    }
    ReceivedDatagram received;
    received.bytes = datagram.data();
    // Rebuilt from its 32-bit IPv4 value so the text comes out in dotted form.
    received.senderAddress = QHostAddress(datagram.senderAddress().toIPv4Address()).toString();
    received.senderPort = static_cast<quint16>(datagram.senderPort());
    return received;
}

quint16 UdpEndpoint::localPort() const {
    return socket_->localPort();
}

}  // namespace vqs
