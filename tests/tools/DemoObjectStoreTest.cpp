// The object store on the service takes only uploads signed with the app's key pair over the very
// bytes sent, and a limited number from each client.
#include "tests/tools/DemoServiceFixture.h"

#include "kit/net/Digest.h"
#include "kit/net/ObjectStorageClient.h"
#include "kit/testing/Loop.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

class DemoObjectStoreTest : public DemoServiceTest {
protected:
    // Pins the test clock, so the hour-long advance in the limit test starts from a known time.
    DemoObjectStoreTest() { kit::testing::advance(0); }

    // The defaults make a correctly signed upload. Each case changes one field to break exactly
    // one part of the signature.
    struct Upload {
        std::string key = "0123456789abcdef0123456789abcdef";
        std::string bytes = "\xFF\xD8\xFF picture";
        std::string secret = kSeedObjectKeySecret;
        std::string signedKey; // the key the signature names; empty: the uploaded one
        std::string signedBytes; // the bytes the signature names; empty: the uploaded ones
        bool withAuthorization = true;
    };

    // The upload's status, sent from the address as the app's client signs it.
    int put(const Upload& upload, const std::string& source = "127.0.0.1")
    {
        const std::string date = kit::httpDate(1'700'000'000);
        // Content-MD5 is the base64 of the MD5 of the bytes named for signing. These are the
        // uploaded bytes unless signedBytes overrides them.
        const std::string md5 =
            kit::base64Encode(kit::md5(upload.signedBytes.empty() ? upload.bytes : upload.signedBytes));
        const kit::ObjectStorageClient signer("", kSeedObjectKeyId, upload.secret);
        httplib::Headers headers{{"Date", date}, {"Content-MD5", md5}};
        if (upload.withAuthorization)
            headers.emplace("Authorization",
                signer.authorization("PUT", md5, "image/jpeg", date,
                    "/tillora-pics/" + (upload.signedKey.empty() ? upload.key : upload.signedKey)));
        httplib::Client client(service.baseURL());
        // Binds the socket to the given source address before it connects, so the service sees the
        // upload coming from that address.
        client.set_socket_options([source](int socket) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            inet_pton(AF_INET, source.c_str(), &address.sin_addr);
            bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        });
        auto answer = client.Put("/tillora-pics/" + upload.key, headers, upload.bytes, "image/jpeg");
        // A transport failure is reported as -1, a status no case expects.
        return answer ? answer->status : -1;
    }
};

TEST_F(DemoObjectStoreTest, OnlyUploadsSignedWithTheAppsPairOverTheirBytesAreKept)
{
    struct Case {
        const char* what;
        Upload upload;
        int status;
    };
    const Case cases[] = {
        {"no signature", {.withAuthorization = false}, 403},
        {"another secret", {.secret = "guessed-secret"}, 403},
        {"signed for another key", {.signedKey = "ffffffffffffffffffffffffffffffff"}, 403},
        {"other bytes than signed", {.signedBytes = "\xFF\xD8\xFF other"}, 403},
        {"signed with the pair", {}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(put(c.upload), c.status);
        // Each object can be fetched afterwards only when its upload was accepted.
        EXPECT_EQ(fetch(service.baseURL() + "/tillora-pics/" + c.upload.key).has_value(), c.status == 200);
    }
}

TEST_F(DemoObjectStoreTest, AClientStoresAHundredObjectsAnHour)
{
    auto upload = [](int i) {
        Upload numbered;
        // Distinct keys come from the MD5 hex of each index, so every upload is a new object.
        numbered.key = kit::md5Hex(std::to_string(i));
        return numbered;
    };
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(put(upload(i)), 200) << i;
    // The 101st upload within the hour from the same address is refused with 429.
    EXPECT_EQ(put(upload(100)), 429);
    EXPECT_EQ(put(upload(100), "127.0.0.2"), 200) << "another client";
    kit::testing::advance(60 * 60);
    // One hour later the same client may store again.
    EXPECT_EQ(put(upload(101)), 200);
}

} // namespace
