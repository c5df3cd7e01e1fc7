// Writes save records with the .NET BinaryFormatter, so that the game's reader can be checked against
// streams a real serializer produces, and reads the game's own files back with it.
// Usage: WriteGameData.exe OUTPUT VARIANT, or WriteGameData.exe --read INPUT (prints the record's
// fields one per line, as check_game_data --print does)
//   basic      the record class as the game declares it, with distinctive values
//   nullarray  the same with two arrays left null
//   reshaped   a record named GameData from another library, with members reordered, some missing, extra
//              members of other types, an array shared by two members and nested GameData objects
using System;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
class GameData
{
    private bool isGameStartedFirstTime;
    private bool isMusicOn;
    private bool isshield;
    private bool isdisappear;
    private bool isjetpack;
    private bool isult;
    private bool doubleCoins;
    private int selectedPlayer;
    private int selectedWeapon;
    private int coins;
    private int highScore;
    private bool[] players;
    private bool[] levels;
    private bool[] weapons;
    private bool[] achievements;
    private bool[] collectedItems;

    public static GameData Distinctive()
    {
        var data = new GameData();
        data.isMusicOn = true;
        data.isshield = true;
        data.doubleCoins = true;
        data.selectedPlayer = 0;
        data.selectedWeapon = 2;
        data.coins = 1234;
        data.highScore = 567;
        data.players = new bool[] { true };
        data.levels = new bool[32];
        for (int i = 0; i < 5; i++) data.levels[i] = true;
        data.weapons = new bool[] { true, false, true, false, false, false };
        data.achievements = new bool[8];
        data.collectedItems = new bool[40];
        return data;
    }

    public void DropArrays()
    {
        achievements = null;
        collectedItems = null;
    }

    public void SetCoins(int value) { coins = value; }

    static string Flags(bool[] flags)
    {
        if (flags == null) return "null";
        var text = new System.Text.StringBuilder("[");
        foreach (bool flag in flags) text.Append(flag ? '1' : '0');
        return text.Append(']').ToString();
    }

    static string B(bool value) { return value ? "1" : "0"; }

    public string Describe()
    {
        return "isGameStartedFirstTime=" + B(isGameStartedFirstTime) + "\nisMusicOn=" + B(isMusicOn) +
               "\nisshield=" + B(isshield) + "\nisdisappear=" + B(isdisappear) + "\nisjetpack=" + B(isjetpack) +
               "\nisult=" + B(isult) + "\ndoubleCoins=" + B(doubleCoins) + "\nselectedPlayer=" + selectedPlayer +
               "\nselectedWeapon=" + selectedWeapon + "\ncoins=" + coins + "\nhighScore=" + highScore +
               "\nplayers=" + Flags(players) + "\nlevels=" + Flags(levels) + "\nweapons=" + Flags(weapons) +
               "\nachievements=" + Flags(achievements) + "\ncollectedItems=" + Flags(collectedItems);
    }

    /// 400 coins and no power-up yet: enough for the Shield (350), not for two items.
    public static GameData ShopReady()
    {
        var data = Distinctive();
        data.isMusicOn = false;
        data.isshield = false;
        data.selectedWeapon = 0;
        data.coins = 400;
        data.weapons = new bool[] { true, false, false, false, false, false };
        return data;
    }
}

// Stands in for a later version of the record: it serialises itself under the name GameData.
[Serializable]
class ReshapedGameData : ISerializable
{
    public void GetObjectData(SerializationInfo info, StreamingContext context)
    {
        info.FullTypeName = "GameData";
        info.AssemblyName = "Tetherline.Records, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
        var levels = new bool[32];
        levels[31] = true;
        var shared = new bool[] { true, true };
        var older = GameData.Distinctive();
        older.SetCoins(1);
        var oldest = GameData.Distinctive();
        oldest.SetCoins(2);
        info.AddValue("highScore", 99);
        info.AddValue("nickname", "hero");
        info.AddValue("levels", levels);
        info.AddValue("coins", -5);
        info.AddValue("ratio", 0.25);
        info.AddValue("version", 7L);
        info.AddValue("isult", true);
        info.AddValue("letter", 'x');
        info.AddValue("players", shared);
        info.AddValue("tags", new string[] { "a", null, null, null, "b" });
        info.AddValue("history", new GameData[] { older, null, oldest });
        info.AddValue("weapons", shared);
        info.AddValue("achievements", null, typeof(bool[]));
        info.AddValue("price", 1.25m);
        info.AddValue("isGameStartedFirstTime", false);
    }
}

// The game names its own library; any record called GameData is read into the class above.
sealed class GameDataBinder : SerializationBinder
{
    public override Type BindToType(string assemblyName, string typeName)
    {
        if (typeName == "GameData") return typeof(GameData);
        throw new SerializationException("unexpected type " + typeName + " from " + assemblyName);
    }
}

static class WriteGameData
{
    static int Read(string path)
    {
        using (var stream = File.OpenRead(path))
        {
            var formatter = new BinaryFormatter();
            formatter.Binder = new GameDataBinder();
            var record = formatter.Deserialize(stream) as GameData;
            if (record == null)
            {
                Console.Error.WriteLine(path + ": the root object is not a GameData record");
                return 1;
            }
            if (stream.Position != stream.Length)
            {
                Console.Error.WriteLine(path + ": bytes after the stream's end");
                return 1;
            }
            Console.WriteLine(record.Describe());
        }
        return 0;
    }

    static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "--read") return Read(args[1]);
        if (args.Length != 2)
        {
            Console.Error.WriteLine("usage: WriteGameData.exe OUTPUT basic|nullarray|reshaped|shop");
            return 2;
        }
        object record;
        switch (args[1])
        {
            case "basic": record = GameData.Distinctive(); break;
            case "nullarray":
                var data = GameData.Distinctive();
                data.DropArrays();
                record = data;
                break;
            case "reshaped": record = new ReshapedGameData(); break;
            case "shop": record = GameData.ShopReady(); break;
            default:
                Console.Error.WriteLine("unknown variant " + args[1]);
                return 2;
        }
        using (var stream = File.Create(args[0]))
        {
            new BinaryFormatter().Serialize(stream, record);
        }
        return 0;
    }
}
